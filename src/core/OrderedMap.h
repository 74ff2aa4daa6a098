#pragma once
// A hash map that walks in insertion order and stays valid while it is changed
// during a walk. This is the table behind actors, contacts, layers and the
// script-facing maps.
//
// Order of a walk: entries in the order their keys were first added. Setting an
// existing key keeps its place; removing a key and adding it again puts it at
// the end. An entry removed before the walk reaches it is not visited; an entry
// added during the walk is visited when the walk reaches the end. Removed slots
// are compacted only while no walk is in progress.
//
//   core::OrderedMap<int32_t, core::Ref<Actor>> actors;
//   for (auto& [id, actor] : actors) if (dead(actor)) actors.remove(id);  // fine

#include <cstdint>
#include <type_traits>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/Ref.h"

namespace core {

// Transparent hashing so string-keyed maps can be probed with a string_view.
struct StringHash {
  using is_transparent = void;
  size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>()(s); }
};
struct RefHash {
  using is_transparent = void;
  size_t operator()(const Object* o) const noexcept { return std::hash<const void*>()(o); }
  template <class T>
  size_t operator()(const Ref<T>& r) const noexcept {
    return std::hash<const void*>()(static_cast<const Object*>(r.get()));
  }
};
struct RefEqual {
  using is_transparent = void;
  static const Object* p(const Object* o) { return o; }
  template <class T>
  static const Object* p(const Ref<T>& r) {
    return r.get();
  }
  template <class A, class B>
  bool operator()(const A& a, const B& b) const noexcept {
    return p(a) == p(b);
  }
};

template <class K>
struct OrderedMapTraits {
  using Hash = std::hash<K>;
  using Equal = std::equal_to<K>;
};
template <>
struct OrderedMapTraits<std::string> {
  using Hash = StringHash;
  using Equal = std::equal_to<>;
};
template <class T>
struct OrderedMapTraits<Ref<T>> {
  using Hash = RefHash;
  using Equal = RefEqual;
};

template <class K>
struct KeyElement {
  using type = void;
};
template <class T>
struct KeyElement<Ref<T>> {
  using type = T;
};

template <class K, class V>
class OrderedMap {
  using Traits = OrderedMapTraits<K>;

  struct Entry {
    std::pair<K, V> kv;
    bool live;
  };

 public:
  class iterator {
   public:
    iterator(OrderedMap* m, size_t i) : m_(m), i_(i) {
      ++m_->walkers_;
      skip();
    }
    iterator(const iterator& o) : iterator(o.m_, o.i_) {}
    iterator& operator=(const iterator& o) {
      if (this != &o) {
        --m_->walkers_;
        m_ = o.m_;
        i_ = o.i_;
        ++m_->walkers_;
      }
      return *this;
    }
    ~iterator() { --m_->walkers_; }

    std::pair<K, V>& operator*() const { return m_->entries_[i_].kv; }
    std::pair<K, V>* operator->() const { return &m_->entries_[i_].kv; }
    iterator& operator++() {
      ++i_;
      skip();
      return *this;
    }
    // Every end iterator is equal: the end moves when entries are added.
    bool operator==(const iterator& o) const { return atEnd() == o.atEnd() && (atEnd() || i_ == o.i_); }

   private:
    bool atEnd() const { return i_ >= m_->entries_.size(); }
    void skip() {
      while (i_ < m_->entries_.size() && !m_->entries_[i_].live) ++i_;
    }
    OrderedMap* m_;
    size_t i_;
  };

  OrderedMap() = default;
  OrderedMap(const OrderedMap& o) { *this = o; }
  OrderedMap& operator=(const OrderedMap& o) {
    if (this == &o) return *this;
    clear();
    for (const Entry& e : o.entries_)
      if (e.live) set(e.kv.first, e.kv.second);
    return *this;
  }

  size_t size() const noexcept { return live_; }
  bool empty() const noexcept { return live_ == 0; }

  template <class L>
  V* find(const L& key) noexcept {
    auto it = index_.find(key);
    return it == index_.end() ? nullptr : &entries_[it->second].kv.second;
  }
  template <class L>
  const V* find(const L& key) const noexcept {
    return const_cast<OrderedMap*>(this)->find(key);
  }
  template <class L>
  bool exists(const L& key) const noexcept {
    return index_.find(key) != index_.end();
  }
  // The value, or a default-made one when the key is absent.
  template <class L>
  V get(const L& key) const {
    const V* v = find(key);
    return v ? *v : V();
  }

  V& set(const K& key, V value) {
    if (V* v = find(key)) {
      *v = std::move(value);
      return *v;
    }
    maybeCompact();
    index_.emplace(key, static_cast<uint32_t>(entries_.size()));
    entries_.push_back(Entry{{key, std::move(value)}, true});
    ++live_;
    return entries_.back().kv.second;
  }

  template <class L>
  bool remove(const L& key) {
    auto it = index_.find(key);
    if (it == index_.end()) return false;
    Entry& e = entries_[it->second];
    e.live = false;
    index_.erase(it);
    // Let go of the value now, not at compaction; an object key too (a
    // removed key must not keep its object alive).
    e.kv.second = V();
    if constexpr (std::is_same_v<K, Ref<typename KeyElement<K>::type>>) e.kv.first = K();
    --live_;
    maybeCompact();
    return true;
  }

  void clear() {
    index_.clear();
    live_ = 0;
    if (walkers_ == 0) {
      entries_.clear();
    } else {
      for (Entry& e : entries_) {
        e.live = false;
        e.kv.second = V();
      }
    }
  }

  std::vector<K> keys() const {
    std::vector<K> out;
    out.reserve(live_);
    for (const Entry& e : entries_)
      if (e.live) out.push_back(e.kv.first);
    return out;
  }
  std::vector<V> values() const {
    std::vector<V> out;
    out.reserve(live_);
    for (const Entry& e : entries_)
      if (e.live) out.push_back(e.kv.second);
    return out;
  }

  iterator begin() { return iterator(this, 0); }
  iterator end() { return iterator(this, SIZE_MAX); }

 private:
  void maybeCompact() {
    size_t dead = entries_.size() - live_;
    if (walkers_ != 0 || dead < 16 || dead < live_) return;
    std::vector<Entry> kept;
    kept.reserve(live_);
    for (Entry& e : entries_)
      if (e.live) kept.push_back(std::move(e));
    entries_ = std::move(kept);
    for (size_t i = 0; i < entries_.size(); ++i) index_.find(entries_[i].kv.first)->second = static_cast<uint32_t>(i);
  }

  std::vector<Entry> entries_;
  std::unordered_map<K, uint32_t, typename Traits::Hash, typename Traits::Equal> index_;
  size_t live_ = 0;
  uint32_t walkers_ = 0;
};

}  // namespace core
