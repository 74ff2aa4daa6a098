#include "graphics/transitions/Transition.h"

#include "core/ClassBuilder.h"
#include "core/Ref.h"

namespace com::tessary::graphics::transitions {

DD_DEFINE_CLASS(Transition, "com.tessary.graphics.transitions.Transition")

Transition::Transition(double duration) : duration(duration) {
  if (duration == 0) {
    active = true;
    complete = true;
  }
}

void Transition::registerClass() {
  core::ClassBuilder<Transition>(staticClass())
      .ctor<double>()
      .emptyConstructor([] { return core::Ref<core::Object>(new Transition()); })
      .field("duration", &Transition::duration)
      .field("direction", &Transition::direction)
      .field("active", &Transition::active)
      .field("complete", &Transition::complete)
      .dynamicMethod("start", [](Transition& t, core::Args) { t.start(); return core::Dynamic(); })
      .dynamicMethod("cleanup", [](Transition& t, core::Args) { t.cleanup(); return core::Dynamic(); })
      .dynamicMethod("update", [](Transition& t, core::Args a) { t.update(core::arg(a, 0).toFloat()); return core::Dynamic(); })
      .dynamicMethod("draw", [](Transition& t, core::Args a) { t.draw(core::arg(a, 0).asObject()); return core::Dynamic(); })
      .method("reset", &Transition::reset)
      .method("stop", &Transition::stop)
      .method("deactivate", &Transition::deactivate)
      .method("isActive", &Transition::isActive)
      .method("isComplete", &Transition::isComplete)
      .method("getDuration", &Transition::getDuration)
      .staticValue("IN", [] { return core::Dynamic(IN); })
      .staticValue("OUT", [] { return core::Dynamic(OUT); })
      .staticValue("THROUGH", [] { return core::Dynamic(THROUGH); });
}

}  // namespace com::tessary::graphics::transitions
