#pragma once
// Decoding and encoding of the 8-byte dynamic values (a typecode, then a
// 4-byte payload): booleans, integers, floats, strings, lists (payload 0 is
// null) and records stored elsewhere. Decoded values are core::Dynamic; a
// record or list becomes a new cursor, or the pool's cursor for its type.
// No state of its own: every operation is static.

#include <cstdint>
#include <unordered_map>

#include "core/Dynamic.h"
#include "core/Ref.h"

namespace zrf::core {
class ZrfObject;
class ZrfType;
}  // namespace zrf::core

namespace zrf::io {

class ZrfIO;
class ZrfListBase;

class ZrfDynamicHelper {
 public:
  // One reusable record cursor per record type (by identity), owned by the
  // caller; a pooled cursor is valid until the pool's next read of its type.
  using ObjectPool = std::unordered_map<const core::ZrfType*, ::core::Ref<core::ZrfObject>>;

  // Writes by the value's own kind: Bool, Int as integer, Float as float,
  // String, a list cursor as a list address, null as the list address 0, a
  // record cursor as its type and address. Other objects are refused. On a
  // reader every kind raises "Can't write on an ZRF reader".
  static void writeDynamic(ZrfIO& store, int64_t address, const ::core::Dynamic& value);
  static ::core::Dynamic readDynamic(ZrfIO& store, int64_t address);
  static ObjectPool createObjectPool() { return {}; }
  // As readDynamic, but a record value is the pool's cursor for its type.
  static ::core::Dynamic readDynamicUsingPool(ZrfIO& store, int64_t address, ObjectPool& pool);
  // A new cursor of the class that fits the stored element type of the list
  // at listAddress (not 0), positioned on it.
  static ::core::Ref<ZrfListBase> createListCursor(ZrfIO& store, int32_t listAddress);

 private:
  static ::core::Dynamic readDynamic(ZrfIO& store, int64_t address, ObjectPool* pool);
};

}  // namespace zrf::io
