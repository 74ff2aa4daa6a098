// Layer, camera and screen calls: where the screen is in the scene, in game
// units, and the screen shake.
#include "behavior/Script.h"
#include "core/ClassBuilder.h"
#include "engine/Engine.h"

namespace com::tessary::behavior {

double Script::getScreenX() { return Engine::cameraX / Engine::SCALE; }
double Script::getScreenY() { return Engine::cameraY / Engine::SCALE; }
double Script::getScreenXCenter() { return Engine::screenWidth * 0.5 + Engine::cameraX / Engine::SCALE; }
double Script::getScreenYCenter() { return Engine::screenHeight * 0.5 + Engine::cameraY / Engine::SCALE; }

void Script::startShakingScreen(double intensity, double duration) { engine->shakeScreen(intensity, duration); }
void Script::stopShakingScreen() { engine->stopShakingScreen(); }

void script::registerLayers(core::ClassBuilder<Script>& b) {
  using S = Script;
  b.staticMethod("getScreenX", &S::getScreenX)
      .staticMethod("getScreenY", &S::getScreenY)
      .staticMethod("getScreenXCenter", &S::getScreenXCenter)
      .staticMethod("getScreenYCenter", &S::getScreenYCenter)
      .staticMethod("startShakingScreen", &S::startShakingScreen, {0.05, 0.5})
      .staticMethod("stopShakingScreen", &S::stopShakingScreen);
}

}  // namespace com::tessary::behavior
