/*
 * Makes a fixture definition usable by name, so that it can be created and filled member by member
 * through the class registry.
 */
#include "box2D/dynamics/B2FixtureDef.h"

#include "box2D/collision/shapes/B2Shape.h"
#include "box2D/dynamics/ByNameOwner.h"
#include "core/ClassBuilder.h"

namespace box2D::dynamics {

B2FixtureDef::B2FixtureDef() = default;
B2FixtureDef::~B2FixtureDef() = default;

DD_DEFINE_CLASS(B2FixtureDef, "box2D.dynamics.B2FixtureDef")

void B2FixtureDef::registerClass() {
  // Owners pass through ByNameOwner both ways because userData is a raw ContactOwner pointer, not
  // a counted reference; the other members are bound directly.
  core::ClassBuilder<B2FixtureDef>(staticClass())
      .ctor<>()
      .field("shape", &B2FixtureDef::shape)
      .computed(
          "userData", [](const B2FixtureDef& d) { return ByNameOwner::to(d.userData); },
          [](B2FixtureDef& d, core::Dynamic v) { d.userData = ByNameOwner::from(v); })
      .field("friction", &B2FixtureDef::friction)
      .field("restitution", &B2FixtureDef::restitution)
      .field("density", &B2FixtureDef::density)
      .field("isSensor", &B2FixtureDef::isSensor)
      .field("filter", &B2FixtureDef::filter)
      .field("groupID", &B2FixtureDef::groupID);
}

}  // namespace box2D::dynamics
