/*
 * Registers the simplex vertex for by-name use: construction without arguments, its points, weight
 * and indices as members, and a whole-vertex copy.
 */
#include "box2D/collision/B2SimplexVertex.h"

#include "box2D/common/ByName.h"

namespace box2D::collision {

namespace {
using common::ByName;
using D = core::Dynamic;
using A = core::Args;
}  // namespace

core::Class& B2SimplexVertex::staticClass() {
  static core::Class c{"box2D.collision.B2SimplexVertex"};
  return c;
}

void B2SimplexVertex::registerClass() {
  using H = common::ValueRef<B2SimplexVertex>;
  core::ClassBuilder<H> b(staticClass());
  b.constructor([](A) -> core::Ref<core::Object> { return core::make<H>(); });
  ByName::member(b, "wA", &B2SimplexVertex::wA);
  ByName::member(b, "wB", &B2SimplexVertex::wB);
  ByName::member(b, "w", &B2SimplexVertex::w);
  ByName::member(b, "a", &B2SimplexVertex::a);
  ByName::member(b, "indexA", &B2SimplexVertex::indexA);
  ByName::member(b, "indexB", &B2SimplexVertex::indexB);
  // The argument is read as a complete vertex and assigned in one go, so weight and indices change
  // together with the points.
  b.dynamicMethod("set", [](H& h, A a) {
    h->set(ByName::value<B2SimplexVertex>(a, 0));
    return D();
  });
}

}  // namespace box2D::collision
