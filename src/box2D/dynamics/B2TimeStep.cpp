/*
 * Makes the time step usable by name, with its lengths, iteration counts and warm-starting switch
 * open as fields and a method to take over another step.
 */
#include "box2D/dynamics/B2TimeStep.h"

#include "core/ClassBuilder.h"

namespace box2D::dynamics {

DD_DEFINE_CLASS(B2TimeStep, "box2D.dynamics.B2TimeStep")

void B2TimeStep::registerClass() {
  core::ClassBuilder<B2TimeStep>(staticClass())
      .ctor<>()
      .field("dt", &B2TimeStep::dt)
      .field("inv_dt", &B2TimeStep::inv_dt)
      .field("dtRatio", &B2TimeStep::dtRatio)
      .field("velocityIterations", &B2TimeStep::velocityIterations)
      .field("positionIterations", &B2TimeStep::positionIterations)
      .field("warmStarting", &B2TimeStep::warmStarting)
      .dynamicMethod("set", [](B2TimeStep& self, core::Args a) {
        // An argument that is not a B2TimeStep is ignored without an error, and the step keeps its
        // values.
        if (auto* other = core::arg(a, 0).as<B2TimeStep>()) self.set(*other);
        return core::Dynamic();
      });
}

}  // namespace box2D::dynamics
