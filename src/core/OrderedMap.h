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

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <string>
#include <string_view>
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

// Each map's versions start from a base of their own, 2^32 apart, so no two
// maps, even one made where another was freed, ever show the same version.
inline uint64_t orderedMapVersionBase() noexcept {
  static std::atomic<uint64_t> next{0};
  return (next.fetch_add(1, std::memory_order_relaxed) + 1) << 32;
}

template <class K, class V>
class OrderedMap {
  using Traits = OrderedMapTraits<K>;

  struct Entry {
    std::pair<K, V> kv;
    size_t hash;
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

  // Changes with every change of the map (a value set, a key added or
  // removed, a clear) and is never the same for two maps, so a caller that
  // keeps what find() gave it may go on using that while version() is the
  // one it saw.
  uint64_t version() const noexcept { return version_; }

  template <class L>
  V* find(const L& key) noexcept {
    const uint32_t i = lookup(key, hashOf(key));
    return i == kEmpty ? nullptr : &entries_[i].kv.second;
  }
  template <class L>
  const V* find(const L& key) const noexcept {
    return const_cast<OrderedMap*>(this)->find(key);
  }
  template <class L>
  bool exists(const L& key) const noexcept {
    return find(key) != nullptr;
  }
  // The value, or a default-made one when the key is absent.
  template <class L>
  V get(const L& key) const {
    const V* v = find(key);
    return v ? *v : V();
  }

  V& set(const K& key, V value) { return insert(key, std::move(value)); }
  // A key not yet present is taken over (a string key's storage included).
  V& set(K&& key, V value) { return insert(std::move(key), std::move(value)); }

  // Removes the key; with taken, the map's own key is handed over there, so
  // that its storage can serve a later key.
  template <class L>
  bool remove(const L& key, K* taken = nullptr) {
    const size_t s = slotOf(key, hashOf(key));
    if (s == kNoSlot) return false;
    Entry& e = entries_[slots_[s]];
    unplace(s);
    e.live = false;
    // Let go of the value now, not at compaction; an object key too (a
    // removed key must not keep its object alive).
    e.kv.second = V();
    if (taken) *taken = std::move(e.kv.first);
    if constexpr (std::is_same_v<K, Ref<typename KeyElement<K>::type>>) e.kv.first = K();
    --live_;
    ++version_;
    maybeCompact();
    return true;
  }

  void clear() {
    std::fill(slots_.begin(), slots_.end(), kEmpty);
    live_ = 0;
    ++version_;
    if (walkers_ == 0) {
      entries_.clear();
    } else {
      for (Entry& e : entries_) {
        e.live = false;
        e.kv.second = V();
      }
    }
  }

  // Room for n entries, and the index for them, without growing: for a small
  // map whose keys come and go all the time. Removed entries are closed up
  // once there are a few, so a map of n >= 8 that never holds more than n / 2
  // keys at once stays in that room.
  void reserve(size_t n) {
    entries_.reserve(n);
    size_t capacity = slots_.empty() ? 16 : slots_.size();
    while (capacity < n * 2) capacity *= 2;
    if (capacity != slots_.size()) rehash(capacity);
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
  template <class KK>
  V& insert(KK&& key, V value) {
    const size_t h = hashOf(key);
    ++version_;
    if (const uint32_t i = lookup(key, h); i != kEmpty) {
      V& v = entries_[i].kv.second;
      v = std::move(value);
      return v;
    }
    maybeCompact();
    if ((live_ + 1) * 2 > slots_.size()) rehash(slots_.empty() ? 16 : slots_.size() * 2);
    const auto index = static_cast<uint32_t>(entries_.size());
    entries_.push_back(Entry{{std::forward<KK>(key), std::move(value)}, h, true});
    place(index, h);
    ++live_;
    return entries_.back().kv.second;
  }

  // The index is open addressing over live entries only (linear probing,
  // deletion by shifting back), so adding and removing keys reuses its
  // slots: a map that has reached its working size allocates nothing more.
  static constexpr uint32_t kEmpty = UINT32_MAX;

  template <class L>
  static size_t hashOf(const L& key) noexcept {
    // Spread the raw hash: identity hashes of integers and aligned pointers
    // would otherwise crowd a power-of-two table.
    uint64_t x = static_cast<uint64_t>(typename Traits::Hash()(key));
    x *= 0x9E3779B97F4A7C15ull;
    return static_cast<size_t>(x ^ (x >> 29));
  }
  size_t mask() const noexcept { return slots_.size() - 1; }

  static constexpr size_t kNoSlot = SIZE_MAX;

  // The slot holding key, or kNoSlot.
  template <class L>
  size_t slotOf(const L& key, size_t h) const noexcept {
    if (slots_.empty()) return kNoSlot;
    for (size_t s = h & mask();; s = (s + 1) & mask()) {
      const uint32_t i = slots_[s];
      if (i == kEmpty) return kNoSlot;
      const Entry& e = entries_[i];
      if (e.hash == h && typename Traits::Equal()(e.kv.first, key)) return s;
    }
  }
  // The index of key's entry, or kEmpty.
  template <class L>
  uint32_t lookup(const L& key, size_t h) const noexcept {
    const size_t s = slotOf(key, h);
    return s == kNoSlot ? kEmpty : slots_[s];
  }
  void place(uint32_t index, size_t h) noexcept {
    size_t s = h & mask();
    while (slots_[s] != kEmpty) s = (s + 1) & mask();
    slots_[s] = index;
  }
  // Empties slot s and moves later members of its probe run back, so no
  // lookup ever stops early at the hole.
  void unplace(size_t s) noexcept {
    slots_[s] = kEmpty;
    for (size_t j = (s + 1) & mask(); slots_[j] != kEmpty; j = (j + 1) & mask()) {
      const size_t home = entries_[slots_[j]].hash & mask();
      // Entry j may move into the hole when its home is not in (s, j] cyclically.
      const bool stays = s <= j ? (s < home && home <= j) : (s < home || home <= j);
      if (stays) continue;
      slots_[s] = slots_[j];
      slots_[j] = kEmpty;
      s = j;
    }
  }
  void rehash(size_t capacity) {
    slots_.assign(capacity, kEmpty);
    for (size_t i = 0; i < entries_.size(); ++i)
      if (entries_[i].live) place(static_cast<uint32_t>(i), entries_[i].hash);
  }
  // Closes the gaps of removed entries in place, keeping the order, once they
  // are at least a few and at least as many as the live ones (so each removal
  // pays for a constant share of the move).
  static constexpr size_t kDeadBeforeCompaction = 4;
  void maybeCompact() {
    const size_t dead = entries_.size() - live_;
    if (walkers_ != 0 || dead < kDeadBeforeCompaction || dead < live_) return;
    size_t w = 0;
    for (size_t r = 0; r < entries_.size(); ++r) {
      if (!entries_[r].live) continue;
      if (w != r) entries_[w] = std::move(entries_[r]);
      ++w;
    }
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(w), entries_.end());
    rehash(slots_.size());
    ++version_;
  }

  std::vector<Entry> entries_;
  std::vector<uint32_t> slots_;
  size_t live_ = 0;
  uint32_t walkers_ = 0;
  uint64_t version_ = orderedMapVersionBase();
};

}  // namespace core
