#include "box2D/dynamics/joints/B2JointDef.h"

#include "box2D/dynamics/B2Body.h"
#include "core/ClassBuilder.h"

namespace box2D::dynamics::joints {

const char* const B2JointDef::CENTER = "center";

DD_DEFINE_CLASS(B2JointDef, "box2D.dynamics.joints.B2JointDef")

void B2JointDef::registerClass() {
  core::ClassBuilder<B2JointDef>(staticClass())
      .ctor<>()
      .field("type", &B2JointDef::type)
      .field("userData", &B2JointDef::userData)
      .field("bodyA", &B2JointDef::bodyA)
      .field("bodyB", &B2JointDef::bodyB)
      .field("collideConnected", &B2JointDef::collideConnected)
      .field("ID", &B2JointDef::ID)
      .field("actor1", &B2JointDef::actor1)
      .field("actor2", &B2JointDef::actor2)
      .staticValue("CENTER", [] { return core::Dynamic(CENTER); });
}

}  // namespace box2D::dynamics::joints
