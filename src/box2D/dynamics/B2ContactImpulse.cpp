/*
 * Offers the normal and tangent impulses by name as read-only properties, each read building a new
 * array from the stored doubles.
 */
#include "box2D/dynamics/B2ContactImpulse.h"

#include "core/Array.h"
#include "core/ClassBuilder.h"

namespace box2D::dynamics {

DD_DEFINE_CLASS(B2ContactImpulse, "box2D.dynamics.B2ContactImpulse")

namespace {
// The result is a copy: changing it leaves the impulses as they were, and no values give an empty
// array.
core::Dynamic asArray(const std::vector<double>& values) {
  std::vector<core::Dynamic> items(values.begin(), values.end());
  return core::Dynamic(core::make<core::Array>(std::move(items)));
}
}  // namespace

void B2ContactImpulse::registerClass() {
  core::ClassBuilder<B2ContactImpulse>(staticClass())
      .ctor<>()
      .computed("normalImpulses", [](const B2ContactImpulse& i) { return asArray(i.normalImpulses); })
      .computed("tangentImpulses", [](const B2ContactImpulse& i) { return asArray(i.tangentImpulses); });
}

}  // namespace box2D::dynamics
