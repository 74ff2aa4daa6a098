/*
 * Registers the mass record by name, so that its three values can be reached through a handle.
 */
#include "box2D/collision/shapes/B2MassData.h"

#include "box2D/common/ByName.h"

namespace box2D::collision::shapes {

namespace {
using common::ByName;
using D = core::Dynamic;
using A = core::Args;
}  // namespace

// Built on the first call, so it does not depend on the order of static initialisation.
core::Class& B2MassData::staticClass() {
  static core::Class c{"box2D.collision.shapes.B2MassData"};
  return c;
}

void B2MassData::registerClass() {
  using H = common::ValueRef<B2MassData>;
  core::ClassBuilder<H> b(staticClass());
  b.constructor([](A) -> core::Ref<core::Object> { return core::make<H>(); });
  ByName::member(b, "mass", &B2MassData::mass);
  ByName::member(b, "center", &B2MassData::center);
  ByName::member(b, "I", &B2MassData::I);
}

}  // namespace box2D::collision::shapes
