/*
 * Registers the listener for use by name, with a constructor and its two notifications; both are
 * virtual, so a derived class's version runs when one is called.
 */
#include "box2D/dynamics/B2DestructionListener.h"

#include "box2D/dynamics/B2Fixture.h"
#include "box2D/dynamics/joints/B2Joint.h"
#include "core/ClassBuilder.h"

namespace box2D::dynamics {

DD_DEFINE_CLASS(B2DestructionListener, "box2D.dynamics.B2DestructionListener")

void B2DestructionListener::registerClass() {
  core::ClassBuilder<B2DestructionListener>(staticClass())
      .ctor<>()
      .method("sayGoodbyeJoint", &B2DestructionListener::sayGoodbyeJoint)
      .method("sayGoodbyeFixture", &B2DestructionListener::sayGoodbyeFixture);
}

}  // namespace box2D::dynamics
