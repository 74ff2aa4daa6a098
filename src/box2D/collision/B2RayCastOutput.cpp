/*
 * Publishes the ray-cast result by name as a record of two members.
 */
#include "box2D/collision/B2RayCastOutput.h"

#include "box2D/common/ByName.h"

namespace box2D::collision {

namespace {
using common::ByName;
using D = core::Dynamic;
using A = core::Args;
}  // namespace

core::Class& B2RayCastOutput::staticClass() {
  static core::Class c{"box2D.collision.B2RayCastOutput"};
  return c;
}

void B2RayCastOutput::registerClass() {
  using H = common::ValueRef<B2RayCastOutput>;
  core::ClassBuilder<H> b(staticClass());
  // A result made by name starts with fraction 0, so that value alone does not show that a ray
  // hit.
  b.constructor([](A) -> core::Ref<core::Object> { return core::make<H>(); });
  ByName::member(b, "normal", &B2RayCastOutput::normal);
  ByName::member(b, "fraction", &B2RayCastOutput::fraction);
}

}  // namespace box2D::collision
