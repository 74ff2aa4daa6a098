/*
 * Registers the clipping vertex for by-name use, with its point and identifier as members. The
 * bound set goes through ClipVertex::set, which copies the identifier by the identifier's own set
 * and not by assignment.
 */
#include "box2D/collision/ClipVertex.h"

#include "box2D/common/ByName.h"

namespace box2D::collision {

namespace {
using HClipVertex = common::ValueRef<ClipVertex>;
}  // namespace

core::Class& ClipVertex::staticClass() {
  static core::Class c{"box2D.collision.ClipVertex"};
  return c;
}

void ClipVertex::registerClass() {
  using H = HClipVertex;
  using common::ByName;
  using D = core::Dynamic;
  using A = core::Args;
  core::ClassBuilder<H> b(staticClass());
  b.constructor([](A) -> core::Ref<core::Object> { return core::make<H>(); });
  ByName::member(b, "v", &ClipVertex::v);
  ByName::member(b, "id", &ClipVertex::id);
  b.dynamicMethod("set", [](H& h, A a) {
    h->set(ByName::value<ClipVertex>(a, 0));
    return D();
  });
}

}  // namespace box2D::collision
