/*
 * Makes the drawing calls of the abstract target callable by name. No constructor is registered,
 * since the class has pure virtual calls; each bound call runs the derived target's version.
 */
#include "box2D/dynamics/B2DebugDrawTarget.h"

#include "core/ClassBuilder.h"

namespace box2D::dynamics {

DD_DEFINE_CLASS(B2DebugDrawTarget, "box2D.dynamics.B2DebugDrawTarget")

void B2DebugDrawTarget::registerClass() {
  core::ClassBuilder<B2DebugDrawTarget>(staticClass())
      .method("clear", &B2DebugDrawTarget::clear)
      .method("lineStyle", &B2DebugDrawTarget::lineStyle)
      .method("moveTo", &B2DebugDrawTarget::moveTo)
      .method("lineTo", &B2DebugDrawTarget::lineTo)
      .method("beginFill", &B2DebugDrawTarget::beginFill)
      .method("endFill", &B2DebugDrawTarget::endFill)
      .method("drawCircle", &B2DebugDrawTarget::drawCircle);
}

}  // namespace box2D::dynamics
