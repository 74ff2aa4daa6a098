/*
 * Publishes the oriented box by name as a plain record of three members, with no methods.
 */
#include "box2D/collision/B2OBB.h"

#include "box2D/common/ByName.h"

namespace box2D::collision {

namespace {
using common::ByName;
using D = core::Dynamic;
using A = core::Args;
}  // namespace

core::Class& B2OBB::staticClass() {
  static core::Class c{"box2D.collision.B2OBB"};
  return c;
}

void B2OBB::registerClass() {
  using H = common::ValueRef<B2OBB>;
  core::ClassBuilder<H> b(staticClass());
  // Arguments are ignored: a box made by name starts default-constructed and is filled through its
  // members.
  b.constructor([](A) -> core::Ref<core::Object> { return core::make<H>(); });
  ByName::member(b, "R", &B2OBB::R);
  ByName::member(b, "center", &B2OBB::center);
  ByName::member(b, "extents", &B2OBB::extents);
}

}  // namespace box2D::collision
