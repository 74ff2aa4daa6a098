/*
 * Gives scripts by-name access to a joint definition and keeps the bodies it names alive. The body
 * fields stay plain pointers; a write by name goes through a setter that stores the pointer and
 * then takes handles to both bodies.
 */
#include "box2D/dynamics/joints/B2JointDef.h"

#include "box2D/dynamics/B2Body.h"
#include "core/ClassBuilder.h"

namespace box2D::dynamics::joints {

const char* const B2JointDef::CENTER = "center";

void B2JointDef::holdBodies() {
  m_heldA = core::Ref<core::Object>(bodyA);
  m_heldB = core::Ref<core::Object>(bodyB);
}

DD_DEFINE_CLASS(B2JointDef, "box2D.dynamics.joints.B2JointDef")

void B2JointDef::registerClass() {
  // A body written by name is held by the definition.
  auto writeBody = [](B2Body* B2JointDef::*body) {
    return [body](B2JointDef& d, B2Body* const& v) {
      // Stored before holdBodies, which reads the fields; in the other order the definition would
      // go on holding the previous body.
      d.*body = v;
      d.holdBodies();
    };
  };
  core::ClassBuilder<B2JointDef>(staticClass())
      .ctor<>()
      .field("type", &B2JointDef::type)
      .field("userData", &B2JointDef::userData)
      .computed("bodyA", [](const B2JointDef& d) { return d.bodyA; }, writeBody(&B2JointDef::bodyA))
      .computed("bodyB", [](const B2JointDef& d) { return d.bodyB; }, writeBody(&B2JointDef::bodyB))
      .field("collideConnected", &B2JointDef::collideConnected)
      .field("ID", &B2JointDef::ID)
      .field("actor1", &B2JointDef::actor1)
      .field("actor2", &B2JointDef::actor2)
      .staticValue("CENTER", [] { return core::Dynamic(CENTER); });
}

}  // namespace box2D::dynamics::joints
