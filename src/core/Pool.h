#pragma once
// A free list of small objects that are made often (collision records, points,
// vectors): get() hands out a pooled object or a new one, put() takes it back.
// The pool holds references, so a pooled object stays alive while pooled.

#include <vector>

#include "core/Ref.h"

namespace core {

template <class T>
class Pool {
 public:
  template <class... A>
  Ref<T> get(A&&... args) {
    if (free_.empty()) return make<T>(std::forward<A>(args)...);
    Ref<T> out = std::move(free_.back());
    free_.pop_back();
    return out;
  }
  void put(Ref<T> item) {
    if (item) free_.push_back(std::move(item));
  }
  size_t size() const noexcept { return free_.size(); }
  void clear() { free_.clear(); }

 private:
  std::vector<Ref<T>> free_;
};

}  // namespace core
