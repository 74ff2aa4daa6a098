/*
 * Paints a solid colour over the screen and, on top of it in the same shape, a centred rectangle
 * filled with a fresh picture of the scene. The constructor picks the sizes the window runs
 * between, start puts the shape on the transition layer and sets the size tween going, and each
 * draw repaints the shape at the tween's current width and height. The tween's completion calls
 * stop; cleanup takes the shape away.
 */
#include "graphics/transitions/RectangleTransition.h"

#include "core/ClassBuilder.h"
#include "core/Trace.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Shape.h"
#include "utils/motion/Easing.h"
#include "utils/motion/TweenFloat2.h"

namespace com::tessary::graphics::transitions {

namespace pd = platform::display;
using utils::motion::TweenFloat2;

DD_DEFINE_CLASS(RectangleTransition, "com.tessary.graphics.transitions.RectangleTransition")

RectangleTransition::RectangleTransition(const core::Dynamic& dir, double duration, int32_t color)
    : Transition(duration), color(color) {
  direction = dir;
  const int32_t w = core::truncToInt(screenW());
  const int32_t h = core::truncToInt(screenH());
  // Only one pair is set and the other keeps its zeros: on an 800 by 600 screen IN runs from 0 by
  // 0 to 800 by 600, and OUT the reverse.
  if (isDirection(IN)) {
    endWidth = w;
    endHeight = h;
  } else if (isDirection(OUT)) {
    beginWidth = w;
    beginHeight = h;
  } else {
    DD_TRACE("Invalid transition direction: " + direction.toString());
    complete = true;
  }
}

RectangleTransition::~RectangleTransition() {
  // Ends a run still in progress; the base destructor then detaches the completion callback.
  cancel(size.get());
}

void RectangleTransition::start() {
  active = true;
  cancel(size.get());
  size = core::make<TweenFloat2>();
  rectangleImg = newScreenImage();
  hide(rect);
  rect = core::make<pd::Shape>();
  // IN opens from nothing, so the field must cover the scene before the first draw. OUT begins
  // with the window at full size, so an empty shape already looks right.
  if (isDirection(IN)) paintColorField(rect->graphics(), color);
  show(rect);
  size->doOnComplete(stopCallback());
  size->tween(beginWidth, endWidth, beginHeight, endHeight, utils::motion::Easing::linear,
              core::truncToInt(duration * 1000));
}

void RectangleTransition::draw(core::Object*) {
  if (!rect || !size || !rectangleImg) return;
  pd::Graphics& g = rect->graphics();
  g.clear();
  paintColorField(g, color);
  drawScene(*rectangleImg);
  // The window stays centred and shows the part of the scene beneath it.
  const double w = size->value1;
  const double h = size->value2;
  g.beginBitmapFill(rectangleImg);
  // Half of what the window leaves over goes on each side: 200 by 150 on an 800 by 600 screen
  // starts at (300, 225).
  g.drawRect((screenW() - w) * 0.5, (screenH() - h) * 0.5, w, h);
  g.endFill();
}

void RectangleTransition::cleanup() {
  hide(rect);
}

void RectangleTransition::registerClass() {
  // The begin and end sizes are read only by start, while draw follows the tween, so a script that
  // changes them affects the next run.
  core::ClassBuilder<RectangleTransition>(staticClass())
      .parent<Transition>()
      .ctor<core::Dynamic, double, int32_t>()
      .emptyConstructor([] { return core::Ref<core::Object>(new RectangleTransition()); })
      .field("rectangleImg", &RectangleTransition::rectangleImg)
      // The Graphics of rect, reached through its shape.
      .computed("graphics", [](const RectangleTransition& t) { return t.rect; })
      .field("color", &RectangleTransition::color)
      .field("size", &RectangleTransition::size)
      .field("beginWidth", &RectangleTransition::beginWidth)
      .field("endWidth", &RectangleTransition::endWidth)
      .field("beginHeight", &RectangleTransition::beginHeight)
      .field("endHeight", &RectangleTransition::endHeight)
      .field("rect", &RectangleTransition::rect);
}

}  // namespace com::tessary::graphics::transitions
