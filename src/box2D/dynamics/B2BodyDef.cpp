/*
 * Makes the body definition constructible and its fields readable and writable by name. Plain
 * values bind straight to their members, while the position and the user data pass through
 * converters in both directions.
 */
#include "box2D/dynamics/B2BodyDef.h"

#include "box2D/common/ByName.h"
#include "box2D/dynamics/ByNameOwner.h"
#include "core/ClassBuilder.h"

namespace box2D::dynamics {

using common::ByName;
using common::math::B2Vec2;

DD_DEFINE_CLASS(B2BodyDef, "box2D.dynamics.B2BodyDef")

void B2BodyDef::registerClass() {
  core::ClassBuilder<B2BodyDef> b(staticClass());
  // Assigning position copies the coordinates into the vector the pointer already names and never
  // repoints it. On a definition from getDefinition that vector is the body's own, so the write
  // lands in the body's transform.
  b.ctor<>()
      .field("type", &B2BodyDef::type)
      .computed(
          "position", [](const B2BodyDef& d) { return ByName::view(d, *d.position); },
          [](B2BodyDef& d, core::Dynamic v) { *d.position = ByName::valueOf<B2Vec2>(v); })
      .field("angle", &B2BodyDef::angle);
  // The helper takes the builder itself, so the chain stops here and resumes on b.
  ByName::objectMember(b, "linearVelocity", &B2BodyDef::linearVelocity);
  b.field("angularVelocity", &B2BodyDef::angularVelocity)
      .field("linearDamping", &B2BodyDef::linearDamping)
      .field("angularDamping", &B2BodyDef::angularDamping)
      .field("allowSleep", &B2BodyDef::allowSleep)
      .field("awake", &B2BodyDef::awake)
      .field("fixedRotation", &B2BodyDef::fixedRotation)
      .field("bullet", &B2BodyDef::bullet)
      .field("active", &B2BodyDef::active)
      .computed(
          "userData", [](const B2BodyDef& d) { return ByNameOwner::to(d.userData); },
          [](B2BodyDef& d, core::Dynamic v) { d.userData = ByNameOwner::from(v); })
      .field("inertiaScale", &B2BodyDef::inertiaScale)
      .field("groupID", &B2BodyDef::groupID)
      .field("ignoreGravity", &B2BodyDef::ignoreGravity)
      .field("friction", &B2BodyDef::friction)
      .field("bounciness", &B2BodyDef::bounciness)
      .field("mass", &B2BodyDef::mass)
      .field("aMass", &B2BodyDef::aMass);
}

}  // namespace box2D::dynamics
