#include "graphics/transitions/CrossfadeTransition.h"

#include "core/ClassBuilder.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "utils/motion/Easing.h"
#include "utils/motion/TweenFloat.h"

namespace com::tessary::graphics::transitions {

namespace pd = platform::display;
using utils::motion::TweenFloat;

DD_DEFINE_CLASS(CrossfadeTransition, "com.tessary.graphics.transitions.CrossfadeTransition")

CrossfadeTransition::CrossfadeTransition(core::Ref<pd::Sprite> img, double duration)
    : Transition(duration), oldImg(std::move(img)) {}

CrossfadeTransition::~CrossfadeTransition() {
  cancel(rectAlpha.get());
}

void CrossfadeTransition::start() {
  active = true;
  // The whole screen as it is now, including what the transition layer
  // shows (a leaving cover is cleaned up only after this start).
  bitmap = newScreenImage();
  if (oldImg) bitmap->draw(*oldImg);
  hide(rect);
  rect = core::make<pd::Shape>();
  pd::Graphics& g = rect->graphics();
  g.beginBitmapFill(bitmap);
  g.drawRect(0, 0, screenW(), screenH());
  g.endFill();
  show(rect);
  cancel(rectAlpha.get());
  rectAlpha = core::make<TweenFloat>();
  // Attached before the run starts, so a run shorter than a millisecond
  // (which ends inside its own start) completes the crossfade too.
  rectAlpha->doOnComplete(stopCallback());
  rectAlpha->tween(1, 0, utils::motion::Easing::linear, core::truncToInt(duration * 1000));
}

void CrossfadeTransition::update(double) {
  if (rect && rectAlpha) rect->setAlpha(rectAlpha->value);
}

void CrossfadeTransition::cleanup() {
  bitmap = nullptr;
  oldImg = nullptr;
  hide(rect);
}

void CrossfadeTransition::registerClass() {
  core::ClassBuilder<CrossfadeTransition>(staticClass())
      .parent<Transition>()
      .ctor<core::Ref<pd::Sprite>, double>()
      .emptyConstructor([] { return core::Ref<core::Object>(new CrossfadeTransition()); })
      .field("oldImg", &CrossfadeTransition::oldImg)
      .field("bitmap", &CrossfadeTransition::bitmap)
      .field("rect", &CrossfadeTransition::rect)
      .field("rectAlpha", &CrossfadeTransition::rectAlpha);
}

}  // namespace com::tessary::graphics::transitions
