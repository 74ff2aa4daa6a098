/*
 * Registers the simplex cache for by-name use, so that a caller can create one and reach its
 * fields. The three scalars are bound as members, while each read of an index array builds a
 * separate list.
 */
#include "box2D/collision/B2SimplexCache.h"

#include "box2D/common/ByName.h"
#include "core/Array.h"

namespace box2D::collision {

namespace {
// Copies all three slots whatever the cache's count is, so a reader uses count to tell which
// entries are in use.
core::Ref<core::Array> indexList(const std::array<int32_t, 3>& xs) {
  auto list = core::make<core::Array>();
  for (int32_t x : xs) list->push(core::Dynamic(x));
  return list;
}
}  // namespace

namespace {
using HB2SimplexCache = common::ValueRef<B2SimplexCache>;
}  // namespace

core::Class& B2SimplexCache::staticClass() {
  static core::Class c{"box2D.collision.B2SimplexCache"};
  return c;
}

void B2SimplexCache::registerClass() {
  using H = HB2SimplexCache;
  using common::ByName;
  using D = core::Dynamic;
  using A = core::Args;
  core::ClassBuilder<H> b(staticClass());
  b.constructor([](A) -> core::Ref<core::Object> { return core::make<H>(); });
  ByName::member(b, "metric", &B2SimplexCache::metric);
  ByName::member(b, "count", &B2SimplexCache::count);
  ByName::member(b, "useCache", &B2SimplexCache::useCache);
  // The index lists read as copies.
  b.computed("indexA", [](const H& h) { return D(indexList(h->indexA)); })
      .computed("indexB", [](const H& h) { return D(indexList(h->indexB)); });
}

}  // namespace box2D::collision
