#pragma once
// A light typed notification list (window notifications, gamepads, preloader).
// Same dispatch rules as EventDispatcher: the list is fixed when a dispatch
// starts, removed listeners are skipped, exceptions propagate.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace platform::events {

using SignalId = uint64_t;

template <class... Args>
class Signal {
 public:
  using Fn = std::function<void(Args...)>;

  SignalId add(Fn fn) {
    auto e = std::make_shared<Entry>(Entry{nextId_++, false, std::move(fn)});
    entries_.push_back(e);
    return e->id;
  }
  bool remove(SignalId id) {
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
      if ((*it)->id == id) {
        (*it)->removed = true;
        entries_.erase(it);
        return true;
      }
    }
    return false;
  }
  void removeAll() {
    for (auto& e : entries_) e->removed = true;
    entries_.clear();
  }
  size_t size() const { return entries_.size(); }

  void dispatch(Args... args) {
    if (entries_.empty()) return;
    std::vector<std::shared_ptr<Entry>> snap(entries_);
    for (auto& e : snap)
      if (!e->removed) e->fn(args...);
  }

 private:
  struct Entry {
    SignalId id;
    bool removed;
    Fn fn;
  };
  std::vector<std::shared_ptr<Entry>> entries_;
  SignalId nextId_ = 1;
};

}  // namespace platform::events
