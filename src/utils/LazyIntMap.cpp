/*
 * Fills a map with integer keys on demand. get() answers from the backing map and on a miss calls
 * the initializer with the key and stores its result, while the other methods act on the backing
 * map alone. A null backing map raises the null-access error in each of them.
 */
#include "utils/LazyIntMap.h"

#include "core/ClassBuilder.h"
#include "core/ThrownString.h"
#include "utils/NullAccess.h"

namespace com::tessary::utils {

DD_DEFINE_CLASS(LazyIntMap, "com.tessary.utils.LazyIntMap")

namespace {
// A call by name without arguments uses key 0.
auto intKeyOf(core::Args a) {
  return a.size() > 0 ? core::arg(a, 0).toInt() : 0;
}
}  // namespace

void LazyIntMap::registerClass() {
  core::ClassBuilder<LazyIntMap>(staticClass())
      .ctor<core::Ref<core::IntMap>, core::Ref<core::Function>>()
      .field("map", &LazyIntMap::map)
      .field("initializer", &LazyIntMap::initializer)
      .dynamicMethod("get", [](LazyIntMap& m, core::Args a) { return m.get(intKeyOf(a)); })
      .dynamicMethod("set",
                     [](LazyIntMap& m, core::Args a) {
                       m.set(intKeyOf(a), core::arg(a, 1));
                       return core::Dynamic();
                     })
      .dynamicMethod("exists", [](LazyIntMap& m, core::Args a) { return core::Dynamic(m.exists(intKeyOf(a))); })
      .dynamicMethod("remove", [](LazyIntMap& m, core::Args a) { return core::Dynamic(m.remove(intKeyOf(a))); })
      .method("keys", &LazyIntMap::keys)
      .method("iterator", &LazyIntMap::iterator);
}

core::Dynamic LazyIntMap::get(int32_t key) {
  auto& table = deref(map.get()).table();
  // A stored null counts as a miss, so the loader runs again on each get until it gives something
  // else.
  if (const core::Dynamic* hit = table.find(key); hit && !hit->isNull()) return *hit;
  if (!initializer) throw core::ThrownString("Null Function Pointer");
  // Keep both alive: the loader may replace the map or the loader itself.
  core::Ref<core::IntMap> backing = map;
  core::Ref<core::Function> loader = initializer;
  core::Dynamic value = (*loader)(key);
  // Goes into the map that was current when the load began, even if the loader has replaced it; if
  // the loader throws, this line is not reached.
  backing->set(key, value);
  return value;
}

void LazyIntMap::set(int32_t key, core::Dynamic value) {
  deref(map.get()).set(key, std::move(value));
}

bool LazyIntMap::exists(int32_t key) const {
  return deref(map.get()).exists(key);
}

bool LazyIntMap::remove(int32_t key) {
  return deref(map.get()).remove(key);
}

core::Ref<core::Array> LazyIntMap::keys() const {
  return deref(map.get()).keysArray();
}

// Lists the values without their keys.
core::Ref<core::Array> LazyIntMap::iterator() const {
  return core::make<core::Array>(deref(map.get()).table().values());
}

}  // namespace com::tessary::utils
