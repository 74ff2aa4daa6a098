/*
 * Repaints a row of colour strips from a single tweened width. The constructor turns the direction
 * into a begin and an end width, start puts up a new shape and runs the tween between them, and
 * draw reads the tween's current value. The tween's completion callback ends the run; cleanup only
 * takes the shape down.
 */
#include "graphics/transitions/BlindsTransition.h"

#include "core/ClassBuilder.h"
#include "core/Trace.h"
#include "platform/display/Shape.h"
#include "utils/motion/Easing.h"
#include "utils/motion/TweenFloat.h"

namespace com::tessary::graphics::transitions {

namespace pd = platform::display;
using utils::motion::TweenFloat;

DD_DEFINE_CLASS(BlindsTransition, "com.tessary.graphics.transitions.BlindsTransition")

BlindsTransition::BlindsTransition(const core::Dynamic& dir, double duration, int32_t numBlinds,
                                   int32_t color)
    : Transition(duration), color(color), numBlinds(numBlinds) {
  direction = dir;
  // The width not set here keeps its 0. On a screen 640 wide with 10 blinds, IN runs from 64 to 0
  // and OUT from 0 to 64.
  if (isDirection(IN)) {
    beginBlindWidth = slotWidth();
  } else if (isDirection(OUT)) {
    endBlindWidth = slotWidth();
  } else {
    DD_TRACE("Invalid transition direction: " + direction.toString());
    complete = true;
  }
}

BlindsTransition::~BlindsTransition() {
  cancel(blindWidth.get());
}

void BlindsTransition::start() {
  active = true;
  // The strips' top and height are set only here; draw changes just x and width.
  blindRect = {0, 0, beginBlindWidth, screenH()};
  cancel(blindWidth.get());
  blindWidth = core::make<TweenFloat>();
  hide(rect);
  rect = core::make<pd::Shape>();
  // Covers the scene before the first draw, as the full-width strips of IN would.
  if (isDirection(IN)) paintColorField(rect->graphics(), color);
  show(rect);
  // Attached before the run starts, so a run shorter than a millisecond
  // (which ends inside its own start) completes the blinds too.
  blindWidth->doOnComplete(stopCallback());
  // The duration is in seconds, the tween's in whole milliseconds: 0.5 becomes 500.
  blindWidth->tween(beginBlindWidth, endBlindWidth, utils::motion::Easing::linear,
                    core::truncToInt(duration * 1000));
}

void BlindsTransition::draw(core::Object*) {
  if (!rect || !blindWidth) return;
  pd::Graphics& g = rect->graphics();
  g.clear();
  const double slot = slotWidth();
  const double w = blindWidth->value;
  g.beginFill(static_cast<uint32_t>(color) & 0xFFFFFF);
  // With a slot of 64 and a width of 16, IN starts its first strip at 48, so the right edge stays
  // at 64; OUT starts at 0. The loop below moves x on, so it must be reset for each frame.
  blindRect.x = isDirection(IN) ? slot - w : 0;
  blindRect.width = w;
  // All strips of a frame share one fill.
  for (int32_t i = 0; i < numBlinds; ++i) {
    g.drawRect(blindRect.x, blindRect.y, blindRect.width, blindRect.height);
    blindRect.x += slot;
  }
  g.endFill();
}

void BlindsTransition::cleanup() {
  hide(rect);
}

void BlindsTransition::registerClass() {
  core::ClassBuilder<BlindsTransition>(staticClass())
      .parent<Transition>()
      .ctor<core::Dynamic, double, int32_t, int32_t>(
          {core::Dynamic(10), core::Dynamic(static_cast<int32_t>(0xff000000))})
      .emptyConstructor([] { return core::Ref<core::Object>(new BlindsTransition()); })
      .field("color", &BlindsTransition::color)
      .field("numBlinds", &BlindsTransition::numBlinds)
      .field("blindWidth", &BlindsTransition::blindWidth)
      .field("beginBlindWidth", &BlindsTransition::beginBlindWidth)
      .field("endBlindWidth", &BlindsTransition::endBlindWidth)
      .valueField("blindRect", &BlindsTransition::blindRect)
      .field("rect", &BlindsTransition::rect)
      // The Graphics of rect, reached through its shape.
      .computed("graphics", [](const BlindsTransition& t) { return t.rect; });
}

}  // namespace com::tessary::graphics::transitions
