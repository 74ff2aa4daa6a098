/*
 * Uncovers the scene by running a cover's alpha from 1 to 0. The base class's startCover is handed
 * the colour, the alpha range and both references; update then copies the tween's value to the
 * shape, and cleanup hides it.
 */
#include "graphics/transitions/FadeInTransition.h"

#include "core/ClassBuilder.h"
#include "platform/display/Shape.h"
#include "utils/motion/TweenFloat.h"

namespace com::tessary::graphics::transitions {

using utils::motion::TweenFloat;

DD_DEFINE_CLASS(FadeInTransition, "com.tessary.graphics.transitions.FadeInTransition")

FadeInTransition::FadeInTransition(double duration, int32_t color) : Transition(duration), color(color) {}

FadeInTransition::~FadeInTransition() {
  cancel(rectAlpha.get());
}

void FadeInTransition::start() {
  startCover(color, 1, 0, rect, rectAlpha);
}

void FadeInTransition::update(double) {
  // Both references are null until start, so an earlier update does nothing.
  if (rect && rectAlpha) rect->setAlpha(rectAlpha->value);
}

void FadeInTransition::cleanup() {
  hide(rect);
}

void FadeInTransition::registerClass() {
  core::ClassBuilder<FadeInTransition>(staticClass())
      .parent<Transition>()
      .ctor<double, int32_t>({core::Dynamic(static_cast<int32_t>(0xff000000))})
      .emptyConstructor([] { return core::Ref<core::Object>(new FadeInTransition()); })
      .field("color", &FadeInTransition::color)
      .field("rect", &FadeInTransition::rect)
      .field("rectAlpha", &FadeInTransition::rectAlpha);
}

}  // namespace com::tessary::graphics::transitions
