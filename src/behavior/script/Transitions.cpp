// Script's transition factories: each builds one new transition object for a
// scene switch. Durations are in seconds; a null colour is opaque black.
#include "behavior/Script.h"
#include "core/ClassBuilder.h"
#include "engine/Engine.h"
#include "engine/Universal.h"
#include "graphics/transitions/BlindsTransition.h"
#include "graphics/transitions/BubblesTransition.h"
#include "graphics/transitions/CircleTransition.h"
#include "graphics/transitions/CrossfadeTransition.h"
#include "graphics/transitions/FadeInTransition.h"
#include "graphics/transitions/FadeOutTransition.h"
#include "graphics/transitions/PixelizeTransition.h"
#include "graphics/transitions/RectangleTransition.h"
#include "graphics/transitions/SlideTransition.h"

namespace com::tessary::behavior {

using core::Dynamic;
using core::make;
using core::Ref;
using namespace graphics::transitions;

namespace {
// The constant is too large for a signed 32-bit integer, so it needs the cast; its bits stay the
// same. A colour that is given is used as it is, its top byte included.
int32_t colorOf(const Dynamic& color) {
  return color.isNull() ? static_cast<int32_t>(0xff000000) : color.toInt();
}
// Built on the first call and kept from then on. Because it is not a global, its value does not
// depend on whether Transition::IN was set up before this file's own statics.
const Dynamic& in() {
  static const Dynamic v(Transition::IN);
  return v;
}
// Kept in a function for the same reason as in().
const Dynamic& out() {
  static const Dynamic v(Transition::OUT);
  return v;
}
}  // namespace

// The pixel sizes are fixed; the second argument is accepted and has no effect.
Ref<Transition> Script::createPixelizeOut(double duration, int32_t) {
  // The size runs from 1 up to 15, so the old scene starts sharp and ends coarse.
  return make<PixelizeTransition>(duration, 1, 15);
}
// The same two sizes in reverse, 15 down to 1, so that this picks up where createPixelizeOut ends.
// Change one pair and the other must follow, or the picture jumps at the switch.
Ref<Transition> Script::createPixelizeIn(double duration, int32_t) {
  return make<PixelizeTransition>(duration, 15, 1);
}
// The out and in forms pass the same number and differ only in the direction value, so the two
// halves of a switch match.
Ref<Transition> Script::createBubblesOut(double duration, const Dynamic& color) {
  return make<BubblesTransition>(out(), duration, 50, colorOf(color));
}
Ref<Transition> Script::createBubblesIn(double duration, const Dynamic& color) {
  return make<BubblesTransition>(in(), duration, 50, colorOf(color));
}
// Built like the bubbles pair: one class for both directions, with the same number in each.
Ref<Transition> Script::createBlindsOut(double duration, const Dynamic& color) {
  return make<BlindsTransition>(out(), duration, 10, colorOf(color));
}
Ref<Transition> Script::createBlindsIn(double duration, const Dynamic& color) {
  return make<BlindsTransition>(in(), duration, 10, colorOf(color));
}
// Takes no extra number, only the direction, the time and the colour.
Ref<Transition> Script::createRectangleOut(double duration, const Dynamic& color) {
  return make<RectangleTransition>(out(), duration, colorOf(color));
}
Ref<Transition> Script::createRectangleIn(double duration, const Dynamic& color) {
  return make<RectangleTransition>(in(), duration, colorOf(color));
}
// Without an engine both layers are passed as null and the object is still made. The direction is
// handed on unchecked; the four calls below supply the known ones.
Ref<Transition> Script::createSlideTransition(double duration, const Dynamic& direction) {
  // The old scene is the layer container, the new one the colour layer.
  return make<SlideTransition>(engine ? engine->master : nullptr, engine ? engine->colorLayer : nullptr,
                               duration, direction);
}
// This and the next three only fix the direction, so the choice of layers stays in
// createSlideTransition alone.
Ref<Transition> Script::createSlideUpTransition(double duration) {
  return createSlideTransition(duration, Dynamic(SlideTransition::SLIDE_UP));
}
Ref<Transition> Script::createSlideDownTransition(double duration) {
  return createSlideTransition(duration, Dynamic(SlideTransition::SLIDE_DOWN));
}
Ref<Transition> Script::createSlideLeftTransition(double duration) {
  return createSlideTransition(duration, Dynamic(SlideTransition::SLIDE_LEFT));
}
Ref<Transition> Script::createSlideRightTransition(double duration) {
  return createSlideTransition(duration, Dynamic(SlideTransition::SLIDE_RIGHT));
}
// The root is converted to a reference to Sprite here, so the case with an engine and the one
// without pass the same type to the constructor.
Ref<Transition> Script::createCrossfadeTransition(double duration) {
  return make<CrossfadeTransition>(engine ? Ref<platform::display::Sprite>(engine->root) : nullptr, duration);
}
// Fading uses a class of its own for each direction, so no in or out value is passed.
Ref<Transition> Script::createFadeOut(double duration, const Dynamic& color) {
  return make<FadeOutTransition>(duration, colorOf(color));
}
Ref<Transition> Script::createFadeIn(double duration, const Dynamic& color) {
  return make<FadeInTransition>(duration, colorOf(color));
}
// One class serves both directions, as with the rectangle. The colour falls back to black through
// colorOf when the script gives none.
Ref<Transition> Script::createCircleOut(double duration, const Dynamic& color) {
  return make<CircleTransition>(out(), duration, colorOf(color));
}
Ref<Transition> Script::createCircleIn(double duration, const Dynamic& color) {
  return make<CircleTransition>(in(), duration, colorOf(color));
}

// Registers the factories by name. Each returns its object without starting it; a script hands it
// to switchScene or reloadCurrentScene as the leave or enter part.
void script::registerTransitions(core::ClassBuilder<Script>& b) {
  using S = Script;
  b.staticMethod("createPixelizeOut", &S::createPixelizeOut)
      .staticMethod("createPixelizeIn", &S::createPixelizeIn)
      .staticMethod("createBubblesOut", &S::createBubblesOut)
      .staticMethod("createBubblesIn", &S::createBubblesIn)
      .staticMethod("createBlindsOut", &S::createBlindsOut)
      .staticMethod("createBlindsIn", &S::createBlindsIn)
      .staticMethod("createRectangleOut", &S::createRectangleOut)
      .staticMethod("createRectangleIn", &S::createRectangleIn)
      .staticMethod("createSlideTransition", &S::createSlideTransition)
      .staticMethod("createSlideUpTransition", &S::createSlideUpTransition)
      .staticMethod("createSlideDownTransition", &S::createSlideDownTransition)
      .staticMethod("createSlideLeftTransition", &S::createSlideLeftTransition)
      .staticMethod("createSlideRightTransition", &S::createSlideRightTransition)
      .staticMethod("createCrossfadeTransition", &S::createCrossfadeTransition)
      .staticMethod("createFadeOut", &S::createFadeOut)
      .staticMethod("createFadeIn", &S::createFadeIn)
      .staticMethod("createCircleOut", &S::createCircleOut)
      .staticMethod("createCircleIn", &S::createCircleIn);
}

}  // namespace com::tessary::behavior
