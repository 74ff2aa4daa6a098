// Game state, fonts, random numbers and the system: thin layers over the
// engine and its statics, with the argument conversions fixed here.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "behavior/Script.h"
#include "core/ClassBuilder.h"
#include "box2D/dynamics/B2DebugDraw.h"
#include "box2D/dynamics/B2DebugDrawTarget.h"
#include "engine/Data.h"
#include "engine/Engine.h"
#include "models/Font.h"
#include "platform/display/Stage.h"
#include "platform/sys/Random.h"

namespace com::tessary::behavior {

namespace {
// The debug drawer's overlay is cleared whenever drawing is switched, so no
// stale picture stays on screen.
void clearDebugOverlay() {
  if (Engine::NO_PHYSICS || !Engine::debugDrawer) return;
  if (box2D::dynamics::B2DebugDrawTarget* sprite = Engine::debugDrawer->getSprite()) sprite->clear();
}
}  // namespace

void Script::pause() { engine->pause(); }
void Script::unpause() { engine->unpause(); }
void Script::pauseAll() { Engine::paused = true; }
void Script::unpauseAll() { Engine::paused = false; }
void Script::toggleFullScreen() { engine->toggleFullScreen(); }
int32_t Script::getScreenWidth() { return Engine::screenWidth; }
int32_t Script::getScreenHeight() { return Engine::screenHeight; }
int32_t Script::getStageWidth() { return Engine::stage ? Engine::stage->stageWidth() : 0; }
int32_t Script::getStageHeight() { return Engine::stage ? Engine::stage->stageHeight() : 0; }

void Script::setOffscreenTolerance(double top, double left, double bottom, double right) {
  Engine::paddingTop = core::truncToInt(top);
  Engine::paddingLeft = core::truncToInt(left);
  Engine::paddingBottom = core::truncToInt(bottom);
  Engine::paddingRight = core::truncToInt(right);
}

bool Script::isTransitioning() { return engine->isTransitioning(); }
void Script::setTimeScale(double factor) { Engine::timeScale = factor; }

core::Ref<models::Font> Script::getFont(int32_t ID) {
  return core::Ref<models::Font>(dynamic_cast<models::Font*>(Data::get().resource(ID)));
}

double Script::randomFloat() { return platform::sys::random(); }

double Script::randomFloatBetween(double a, double b) {
  return std::min(a, b) + std::abs(b - a) * randomFloat();
}

int32_t Script::randomInt(int32_t a, int32_t b) {
  // In doubles, so that the span of the whole 32-bit range does not overflow.
  double lo = std::min(a, b), span = std::abs(double(b) - double(a)) + 1;
  return core::truncToInt(lo + std::floor(randomFloat() * span));
}

void Script::enableDebugDrawing() {
  Engine::DEBUG_DRAW = true;
  clearDebugOverlay();
}

void Script::disableDebugDrawing() {
  Engine::DEBUG_DRAW = false;
  clearDebugOverlay();
}

// The desktop build has no page of its own.
std::string Script::gameURL() { return ""; }

void Script::exitGame() {
  // At once, with status 0: no destructor of the running game gets a say.
  std::fflush(nullptr);
  std::_Exit(0);
}

void script::registerSystem(core::ClassBuilder<Script>& b) {
  using S = Script;
  b.staticMethod("pause", &S::pause)
      .staticMethod("unpause", &S::unpause)
      .staticMethod("pauseAll", &S::pauseAll)
      .staticMethod("unpauseAll", &S::unpauseAll)
      .staticMethod("toggleFullScreen", &S::toggleFullScreen)
      .staticMethod("getScreenWidth", &S::getScreenWidth)
      .staticMethod("getScreenHeight", &S::getScreenHeight)
      .staticMethod("getStageWidth", &S::getStageWidth)
      .staticMethod("getStageHeight", &S::getStageHeight)
      .staticMethod("setOffscreenTolerance", &S::setOffscreenTolerance)
      .staticMethod("isTransitioning", &S::isTransitioning)
      .staticMethod("setTimeScale", &S::setTimeScale)
      .staticMethod("getFont", &S::getFont)
      .staticMethod("randomFloat", &S::randomFloat)
      .staticMethod("randomFloatBetween", &S::randomFloatBetween)
      .staticMethod("randomInt", &S::randomInt)
      .staticMethod("enableDebugDrawing", &S::enableDebugDrawing)
      .staticMethod("disableDebugDrawing", &S::disableDebugDrawing)
      .staticMethod("gameURL", &S::gameURL)
      .staticMethod("exitGame", &S::exitGame);
}

}  // namespace com::tessary::behavior
