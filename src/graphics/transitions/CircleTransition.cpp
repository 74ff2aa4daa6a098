/*
 * Paints a colour field with a scene-filled circle over it, sized by a linear tween. The
 * constructor fixes the two radii from the direction, start makes the shape, the image and the
 * tween, and draw combines them afresh on each call. The tween's completion callback ends the run,
 * and cleanup takes down the shape.
 */
#include "graphics/transitions/CircleTransition.h"

#include <cmath>

#include "core/ClassBuilder.h"
#include "engine/Engine.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Shape.h"
#include "utils/motion/Easing.h"
#include "utils/motion/TweenFloat.h"

namespace com::tessary::graphics::transitions {

namespace pd = platform::display;
using utils::motion::TweenFloat;

DD_DEFINE_CLASS(CircleTransition, "com.tessary.graphics.transitions.CircleTransition")

namespace {
// Read from the engine at each use, so draw follows its current size, while the radii stay as
// computed at construction.
double centreX() {
  return Engine::screenWidthHalf * Engine::SCALE;
}
double centreY() {
  return Engine::screenHeightHalf * Engine::SCALE;
}
}  // namespace

CircleTransition::CircleTransition(const core::Dynamic& dir, double duration, int32_t color)
    : Transition(duration), color(color) {
  direction = dir;
  // The distance from the centre to a corner, rounded up so that the full circle leaves no corner
  // uncovered: a 640 x 480 screen gives hypot(320, 240) = 400.
  const int32_t r = core::truncToInt(std::ceil(std::hypot(centreX(), centreY())));
  // The other radius stays 0. With neither direction both are 0, so draw never adds a circle.
  if (isDirection(IN))
    endRadius = r;
  else if (isDirection(OUT))
    beginRadius = r;
}

CircleTransition::~CircleTransition() {
  cancel(radius.get());
}

void CircleTransition::start() {
  active = true;
  hide(s);
  s = core::make<pd::Shape>();
  circleImg = newScreenImage();
  cancel(radius.get());
  radius = core::make<TweenFloat>();
  // IN begins fully covered, even before the first draw; for OUT the shape stays empty until then,
  // leaving the scene visible.
  if (isDirection(IN)) paintColorField(s->graphics(), color);
  show(s);
  // Attached before the run starts, so a run shorter than a millisecond
  // (which ends inside its own start) completes the circle too.
  radius->doOnComplete(stopCallback());
  radius->tween(beginRadius, endRadius, utils::motion::Easing::linear, core::truncToInt(duration * 1000));
}

void CircleTransition::draw(core::Object*) {
  if (!s || !radius || !circleImg) return;
  pd::Graphics& g = s->graphics();
  g.clear();
  // The field must come before the circle, which is painted over it.
  paintColorField(g, color);
  drawScene(*circleImg);
  g.beginBitmapFill(circleImg);
  if (radius->value > 0) g.drawCircle(centreX(), centreY(), radius->value);
  g.endFill();
}

void CircleTransition::cleanup() {
  hide(s);
}

void CircleTransition::registerClass() {
  core::ClassBuilder<CircleTransition>(staticClass())
      .parent<Transition>()
      .ctor<core::Dynamic, double, int32_t>({core::Dynamic(static_cast<int32_t>(0xff000000))})
      .emptyConstructor([] { return core::Ref<core::Object>(new CircleTransition()); })
      .field("color", &CircleTransition::color)
      .field("radius", &CircleTransition::radius)
      .field("beginRadius", &CircleTransition::beginRadius)
      .field("endRadius", &CircleTransition::endRadius)
      .field("circleImg", &CircleTransition::circleImg)
      .field("s", &CircleTransition::s);
}

}  // namespace com::tessary::graphics::transitions
