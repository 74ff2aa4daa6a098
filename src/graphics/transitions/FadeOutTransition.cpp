/*
 * Hides the scene by running a cover's alpha from 0 to 1. The work of start lies in the base
 * class's startCover, which receives both references; update carries the tween's value over to the
 * shape, and cleanup takes the cover down.
 */
#include "graphics/transitions/FadeOutTransition.h"

#include "core/ClassBuilder.h"
#include "platform/display/Shape.h"
#include "utils/motion/TweenFloat.h"

namespace com::tessary::graphics::transitions {

using utils::motion::TweenFloat;

DD_DEFINE_CLASS(FadeOutTransition, "com.tessary.graphics.transitions.FadeOutTransition")

FadeOutTransition::FadeOutTransition(double duration, int32_t color) : Transition(duration), color(color) {}

FadeOutTransition::~FadeOutTransition() {
  // Ends a fade still running when the transition is destroyed.
  cancel(rectAlpha.get());
}

void FadeOutTransition::start() {
  startCover(color, 0, 1, rect, rectAlpha);
}

void FadeOutTransition::update(double) {
  // Without a cover or a tween, as before start, there is no alpha to apply.
  if (rect && rectAlpha) rect->setAlpha(rectAlpha->value);
}

void FadeOutTransition::cleanup() {
  hide(rect);
}

void FadeOutTransition::registerClass() {
  core::ClassBuilder<FadeOutTransition>(staticClass())
      .parent<Transition>()
      .ctor<double, int32_t>({core::Dynamic(static_cast<int32_t>(0xff000000))})
      .emptyConstructor([] { return core::Ref<core::Object>(new FadeOutTransition()); })
      .field("color", &FadeOutTransition::color)
      .field("rect", &FadeOutTransition::rect)
      .field("rectAlpha", &FadeOutTransition::rectAlpha);
}

}  // namespace com::tessary::graphics::transitions
