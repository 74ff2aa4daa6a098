#pragma once
// Script-facing maps of dynamic values, shared by reference, keyed by texts
// (StringMap), 32-bit integers (IntMap) or object identity (ObjectMap). All walk
// in insertion order and tolerate changes during a walk (see OrderedMap).

#include "core/Array.h"
#include "core/OrderedMap.h"

namespace core {

template <class K>
class DynamicMap : public Object {
 public:
  using Table = OrderedMap<K, Dynamic>;

  Table& table() noexcept { return table_; }
  const Table& table() const noexcept { return table_; }

  template <class L>
  Dynamic get(const L& key) const {
    const Dynamic* v = table_.find(key);
    return v ? *v : Dynamic();
  }
  template <class L>
  bool exists(const L& key) const {
    return table_.exists(key);
  }
  template <class L>
  bool remove(const L& key) {
    return table_.remove(key);
  }
  void set(const K& key, Dynamic value) { table_.set(key, std::move(value)); }
  void clear() { table_.clear(); }
  size_t size() const noexcept { return table_.size(); }
  auto begin() { return table_.begin(); }
  auto end() { return table_.end(); }

 protected:
  Table table_;
};

class StringMap : public DynamicMap<std::string> {
  DD_OBJECT(StringMap)
 public:
  Ref<Array> keysArray() const;
  std::string toString() const override;
};

class IntMap : public DynamicMap<int32_t> {
  DD_OBJECT(IntMap)
 public:
  Ref<Array> keysArray() const;
  std::string toString() const override;
};

class ObjectMap : public DynamicMap<Ref<Object>> {
  DD_OBJECT(ObjectMap)
 public:
  Ref<Array> keysArray() const;
  std::string toString() const override;
};

}  // namespace core
