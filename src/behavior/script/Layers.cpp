// Layer, camera and screen calls: a layer's blend mode, opacity and fades,
// where the drawing context draws, the standard layers, where the screen is
// in the scene, in game units, the camera and the screen shake.
#include "behavior/Script.h"
#include "core/ClassBuilder.h"
#include "behavior/script/Conversions.h"
#include "engine/Engine.h"
#include "graphics/BlendModes.h"
#include "graphics/G.h"
#include "models/Actor.h"
#include "models/scene/Layer.h"
#include "models/scene/TileLayer.h"
#include "models/scene/layers/RegularLayer.h"
#include "utils/motion/TweenFloat.h"

namespace com::tessary::behavior {

using script::milliseconds;
using models::scene::Layer;
using models::scene::layers::RegularLayer;
using utils::motion::TweenFloat;

namespace {

// The interactive layer, or null for a background layer and for null.
Layer* interactive(const Script::SceneLayer& layer) { return dynamic_cast<Layer*>(layer.get()); }

}  // namespace

// The mode may be a name or a number. A name is first looked up in BlendModes, and both forms then
// pass through blendModeOf, so the layer and its tiles get one and the same integer code.
void Script::setBlendModeForLayer(const SceneLayer& layer, const Dynamic& mode) {
  if (!layer) return;
  const int code = mode.isString() ? RegularLayer::blendModeOf(graphics::BlendModes::get(mode.toString()))
                                   : RegularLayer::blendModeOf(mode);
  layer->setBlendMode(code);
  // A background layer fails the cast and has only its own mode changed. An interactive layer can
  // be without tiles, so they are tested as well.
  if (Layer* l = interactive(layer); l && l->tiles) l->tiles->setBlendMode(code);
}

void Script::showTileLayer(const SceneLayer& layer) {
  if (layer) layer->setAlpha(1);
}

// Hiding only sets the opacity to 0 and does not remember the old one: a layer at 0.4 that is
// hidden and then shown comes back at 1.
void Script::hideTileLayer(const SceneLayer& layer) {
  if (layer) layer->setAlpha(0);
}

// Each layer has one tween, made at its first fade and used again for later ones. The fade starts
// from the layer's present opacity, and value is on the 0 to 1 scale, not the percentage that
// getTileLayerOpacity returns.
void Script::fadeTileLayerTo(const SceneLayer& layer, double value, double duration,
                             const Ref<utils::motion::EasingFunction>& easing) {
  if (!layer) return;
  if (!layer->alphaTween) layer->alphaTween = core::make<TweenFloat>();
  // The functions below are stored in the tween itself, so they hold it by plain pointer; a
  // counted reference would make the tween keep itself alive.
  TweenFloat* t = layer->alphaTween.get();
  // While a fade runs, its tween keeps the layer alive (a layer removed
  // mid-fade is written to safely); the end of the fade lets the layer go.
  t->onUpdate = core::Function::make([layer, t](core::Args) {
    layer->setAlpha(t->value);
    return Dynamic();
  });
  // The layer owns the tween, the tween owns onUpdate and onUpdate holds the layer. Clearing
  // onUpdate breaks that ring; without it a faded layer would never be freed.
  t->onComplete = core::Function::make([t](core::Args) {
    t->onUpdate = nullptr;
    return Dynamic();
  });
  t->tween(layer->alpha(), value, easing, milliseconds(duration));
}

// The result is a percentage: an alpha of 0.25 reads as 25. A null layer reads 0, the same as a
// hidden one.
double Script::getTileLayerOpacity(const SceneLayer& layer) { return layer ? layer->alpha() * 100 : 0; }

int32_t Script::getTopLayer() { return engine->getTopLayer(); }
int32_t Script::getMiddleLayer() { return engine->getMiddleLayer(); }
int32_t Script::getBottomLayer() { return engine->getBottomLayer(); }

// The result is null for a background layer and for an interactive layer without tiles, so callers
// must test it.
core::Ref<models::scene::TileLayer> Script::getTileLayerAt(const SceneLayer& layer) {
  Layer* l = interactive(layer);
  return l ? l->tiles : nullptr;
}

// The camera position is held in scaled units and divided by SCALE here: with cameraX 300 and
// SCALE 2 the result is 150.
double Script::getScreenX() { return Engine::cameraX / Engine::SCALE; }
double Script::getScreenY() { return Engine::cameraY / Engine::SCALE; }
// The screen size is not divided, only the camera position is: width 640, cameraX 300 and SCALE 2
// give 320 + 150 = 470.
double Script::getScreenXCenter() { return Engine::screenWidth * 0.5 + Engine::cameraX / Engine::SCALE; }
double Script::getScreenYCenter() { return Engine::screenHeight * 0.5 + Engine::cameraY / Engine::SCALE; }

core::Ref<models::Actor> Script::getCamera() { return engine->camera; }

// The target belongs to the engine's one drawing context, so the change holds for all drawing that
// follows, not just this script's. A background layer leaves the target as it was.
void Script::setDrawingLayer(const SceneLayer& layer) {
  Layer* l = interactive(layer);
  if (l && engine->g) engine->g->graphics = l->overlay;
}

void Script::setDrawingLayerToActorLayer(const Ref<models::Actor>& actor) {
  if (actor && actor->layer && engine->g) engine->g->graphics = actor->layer->overlay;
}

// This call depends on no layer, so it serves as the way back after either of the two calls above.
void Script::setDrawingLayerToSceneLayer() {
  if (engine->g) engine->g->graphics = engine->transitionLayer;
}

void Script::startShakingScreen(double intensity, double duration) { engine->shakeScreen(intensity, duration); }
void Script::stopShakingScreen() { engine->stopShakingScreen(); }

// The names are plain strings that the compiler does not check against the methods, so renaming a
// method leaves its script name as it was.
void script::registerLayers(core::ClassBuilder<Script>& b) {
  using S = Script;
  b.staticMethod("setBlendModeForLayer", &S::setBlendModeForLayer)
      .staticMethod("showTileLayer", &S::showTileLayer)
      .staticMethod("hideTileLayer", &S::hideTileLayer)
      .staticMethod("fadeTileLayerTo", &S::fadeTileLayerTo)
      .staticMethod("getTileLayerOpacity", &S::getTileLayerOpacity)
      .staticMethod("getScreenX", &S::getScreenX)
      .staticMethod("getScreenY", &S::getScreenY)
      .staticMethod("getScreenXCenter", &S::getScreenXCenter)
      .staticMethod("getScreenYCenter", &S::getScreenYCenter)
      .staticMethod("startShakingScreen", &S::startShakingScreen, {0.05, 0.5})
      .staticMethod("stopShakingScreen", &S::stopShakingScreen)
      .staticMethod("getCamera", &S::getCamera)
      .staticMethod("setDrawingLayer", &S::setDrawingLayer)
      .staticMethod("setDrawingLayerToActorLayer", &S::setDrawingLayerToActorLayer)
      .staticMethod("setDrawingLayerToSceneLayer", &S::setDrawingLayerToSceneLayer)
      .staticMethod("getTopLayer", &S::getTopLayer)
      .staticMethod("getMiddleLayer", &S::getMiddleLayer)
      .staticMethod("getBottomLayer", &S::getBottomLayer)
      .staticMethod("getTileLayerAt", &S::getTileLayerAt);
}

}  // namespace com::tessary::behavior
