#pragma once
// A map with string keys whose entries are produced on first access by a loader:
// a miss (an absent key or a stored null) calls the loader once and stores its
// result, null included. The backing map is the owner's, shared and never
// copied; the loader is shared as well. A hit is one hash lookup.
//
//   auto resources = core::make<LazyStringMap>(core::make<core::StringMap>(), loader);
//   core::Dynamic r = resources->get(key);

#include <cstdint>
#include <string>
#include <string_view>

#include "core/Array.h"
#include "core/Maps.h"

namespace com::tessary::utils {

class LazyStringMap : public core::Object {
  DD_OBJECT(LazyStringMap)
 public:
  core::Ref<core::StringMap> map;
  core::Ref<core::Function> initializer;

  LazyStringMap(core::Ref<core::StringMap> backing, core::Ref<core::Function> loader)
      : map(std::move(backing)), initializer(std::move(loader)) {}

  // The stored value, or on a miss the loader's result, stored. A miss with no
  // loader fails with "Null Function Pointer"; a loader's error passes out.
  // Neither stores anything.
  core::Dynamic get(std::string_view key);
  void set(std::string_view key, core::Dynamic value);
  // Never calls the loader.
  bool exists(std::string_view key) const;
  bool remove(std::string_view key);
  // Snapshots of what is stored so far, in the backing map's order. They
  // stand for iterators as new lists so that a walk whose body loads, sets
  // or removes entries (a get on a miss stores into the backing map) never
  // steps through a table that grew or shrank under it.
  core::Ref<core::Array> keys() const;
  core::Ref<core::Array> iterator() const;
};

}  // namespace com::tessary::utils
