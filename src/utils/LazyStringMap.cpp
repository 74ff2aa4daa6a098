/*
 * Fills a map with string keys on demand, with the loader called from get() alone. Calls by name
 * pass through stringKeyOf() first, then join the same path as C++ callers. The map and
 * initializer fields are writable by name, so each method checks the map for null when it is used,
 * not when it is set.
 */
#include "utils/LazyStringMap.h"

#include "core/ClassBuilder.h"
#include "core/ThrownString.h"
#include "utils/NullAccess.h"

namespace com::tessary::utils {

DD_DEFINE_CLASS(LazyStringMap, "com.tessary.utils.LazyStringMap")

namespace {
// A null key is taken as the empty string, so it shares its entry with an empty key.
auto stringKeyOf(core::Args a) {
  return core::arg(a, 0).isNull() ? std::string() : core::arg(a, 0).toString();
}
}  // namespace

void LazyStringMap::registerClass() {
  core::ClassBuilder<LazyStringMap>(staticClass())
      .ctor<core::Ref<core::StringMap>, core::Ref<core::Function>>()
      .field("map", &LazyStringMap::map)
      .field("initializer", &LazyStringMap::initializer)
      .dynamicMethod("get", [](LazyStringMap& m, core::Args a) { return m.get(stringKeyOf(a)); })
      .dynamicMethod("set",
                     [](LazyStringMap& m, core::Args a) {
                       m.set(stringKeyOf(a), core::arg(a, 1));
                       return core::Dynamic();
                     })
      .dynamicMethod("exists",
                     [](LazyStringMap& m, core::Args a) { return core::Dynamic(m.exists(stringKeyOf(a))); })
      .dynamicMethod("remove",
                     [](LazyStringMap& m, core::Args a) { return core::Dynamic(m.remove(stringKeyOf(a))); })
      .method("keys", &LazyStringMap::keys)
      .method("iterator", &LazyStringMap::iterator);
}

core::Dynamic LazyStringMap::get(std::string_view key) {
  auto& table = deref(map.get()).table();
  if (const core::Dynamic* hit = table.find(key); hit && !hit->isNull()) return *hit;
  // Checked only after a miss, so a map without a loader still serves the values already stored.
  if (!initializer) throw core::ThrownString("Null Function Pointer");
  // Keep both alive: the loader may replace the map or the loader itself.
  core::Ref<core::StringMap> backing = map;
  core::Ref<core::Function> loader = initializer;
  core::Dynamic value = (*loader)(key);
  // The key is a borrowed view, so an owned string is built for the map. The write goes to the map
  // held since before the load, not to one the loader may have put in its place.
  backing->set(std::string(key), value);
  return value;
}

void LazyStringMap::set(std::string_view key, core::Dynamic value) {
  deref(map.get()).set(std::string(key), std::move(value));
}

// Passes the view on as it is; only the storing calls build a string here.
bool LazyStringMap::exists(std::string_view key) const {
  return deref(map.get()).exists(key);
}

bool LazyStringMap::remove(std::string_view key) {
  return deref(map.get()).remove(key);
}

core::Ref<core::Array> LazyStringMap::keys() const {
  return deref(map.get()).keysArray();
}

core::Ref<core::Array> LazyStringMap::iterator() const {
  return core::make<core::Array>(deref(map.get()).table().values());
}

}  // namespace com::tessary::utils
