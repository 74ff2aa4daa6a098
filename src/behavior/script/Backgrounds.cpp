// Background calls: the colour or gradient behind the scene, scrolling and
// parallax, the picture a background layer shows, and new background and
// tile layers added to the running scene.
#include <algorithm>

#include "behavior/Script.h"
#include "core/ClassBuilder.h"
#include "engine/Data.h"
#include "engine/Engine.h"
#include "models/Scene.h"
#include "models/background/ColorBackground.h"
#include "models/background/GradientBackground.h"
#include "models/background/ImageBackground.h"
#include "models/scene/Layer.h"
#include "models/scene/TileLayer.h"
#include "models/scene/layers/BackgroundLayer.h"
#include "platform/display/BitmapData.h"
#include "platform/display/BlendMode.h"
#include "platform/display/Shape.h"
#include "utils/LazyStringMap.h"

namespace com::tessary::behavior {

using models::background::ColorBackground;
using models::background::GradientBackground;
using models::background::ImageBackground;
using models::scene::Layer;
using models::scene::TileLayer;
using models::scene::layers::BackgroundLayer;
using models::scene::layers::RegularLayer;

namespace {

// Gives null both for a null layer and for a layer of another kind, so one test of the result
// covers the two cases.
BackgroundLayer* backgroundLayer(const Script::SceneLayer& layer) {
  return dynamic_cast<BackgroundLayer*>(layer.get());
}

// A child position of master: from 0 (the back) to the number of layers.
int32_t childPosition(int32_t order) {
  // Without a master the count is 0 and every order becomes 0. With 4 children, -2 becomes 0, 2
  // stays 2 and 9 becomes 4, the place after the last child.
  const int32_t count = Script::engine->master ? Script::engine->master->numChildren() : 0;
  return std::clamp(order, 0, count);
}

}  // namespace

void Script::setColorBackground(int32_t color, int32_t color2) {
  if (!engine->colorLayer) return;
  // Clearing comes before the test for transparency, so a transparent first colour leaves the
  // colour layer empty, whatever color2 is.
  engine->colorLayer->graphics().clear();
  if (color == ColorBackground::TRANSPARENT) return;
  // A transparent second colour means a single flat colour; any other makes a gradient from color
  // to color2.
  if (color2 == ColorBackground::TRANSPARENT)
    engine->setColorBackground(core::make<ColorBackground>(color).get());
  else
    engine->setColorBackground(core::make<GradientBackground>(color, color2).get());
}

void Script::setScrollSpeedForBackground(const SceneLayer& layer, double x, double y) {
  // A null layer means every background layer in the engine's list, all set to the same speed. A
  // layer that is given but is no background layer is left alone.
  if (!layer) {
    if (engine->backgroundLayers)
      for (const core::Dynamic& d : engine->backgroundLayers->items())
        if (auto* b = d.as<BackgroundLayer>()) b->setScrollSpeed(x, y);
    return;
  }
  if (BackgroundLayer* b = backgroundLayer(layer)) b->setScrollSpeed(x, y);
}

void Script::setScrollFactorForLayer(const SceneLayer& layer, double x, double y) {
  // Unlike in setScrollSpeedForBackground, a null layer here changes nothing.
  if (!layer) return;
  if (BackgroundLayer* b = backgroundLayer(layer)) {
    b->setScrollFactor(x, y);
  } else {
    // Other kinds of layer take the factors directly in their fields, while a background layer
    // goes through its own setter.
    layer->scrollFactorX = x;
    layer->scrollFactorY = y;
  }
}

void Script::changeBackground(const SceneLayer& layer, const std::string& name) {
  auto bg = Data::get().resourceMap->get(name).asRef<ImageBackground>();
  BackgroundLayer* b = backgroundLayer(layer);
  // Both the picture and the layer must be found, or the layer keeps what it shows. The reload
  // goes by resource ID, not by the object looked up.
  if (bg && b) b->reload(bg->ID);
}

void Script::changeBackgroundImage(const SceneLayer& layer, const Image& image) {
  BackgroundLayer* b = backgroundLayer(layer);
  if (image && b) b->setImage(image);
}

void Script::addBackground(const std::string& backgroundName, const std::string& layerName, int32_t order) {
  auto bg = Data::get().resourceMap->get(backgroundName).asRef<models::Resource>();
  if (!bg) return;  // the lookup traced the missing name
  // The limited order goes both into the new layer and to insertLayer, so the two agree on its
  // place.
  order = childPosition(order);
  auto layer = core::make<BackgroundLayer>(engine->getNextLayerID(), layerName, order, 0, 0, 1,
                                           platform::display::BlendMode::Normal, bg->ID, false);
  // Loading comes before insertion, so load has already run when the layer joins the scene.
  layer->load();
  engine->insertLayer(layer, order);
}

void Script::addBackgroundFromImage(const Image& image, bool tiled, const std::string& layerName, int32_t order) {
  if (!image) return;
  order = childPosition(order);
  // The -1 takes the place of the resource ID that addBackground passes: the picture comes from
  // image instead, through loadFromImg.
  auto layer = core::make<BackgroundLayer>(engine->getNextLayerID(), layerName, order, 0, 0, 1,
                                           platform::display::BlendMode::Normal, -1, false);
  layer->loadFromImg(image, tiled);
  engine->insertLayer(layer, order);
}

void Script::addTileLayer(const std::string& layerName, int32_t order) {
  models::Scene* scene = engine->scene.get();
  // The tile sizes are divisors below, so a size of zero has to be turned away here.
  if (!scene || scene->tileWidth <= 0 || scene->tileHeight <= 0) return;
  order = childPosition(order);
  // The tile layer and the Layer that wraps it share this one ID, so it is drawn once and kept.
  const int32_t id = engine->getNextLayerID();
  // Only whole tiles count: a scene 650 wide with tiles 32 wide gets 20 columns, which cover 640.
  auto tiles = core::make<TileLayer>(id, scene, scene->sceneWidth / scene->tileWidth,
                                     scene->sceneHeight / scene->tileHeight);
  tiles->setName(layerName);
  auto layer = core::make<Layer>(id, layerName, order, 1, 1, 1, platform::display::BlendMode::Normal, tiles);
  engine->insertLayer(layer, order);
}

void script::registerBackgrounds(core::ClassBuilder<Script>& b) {
  using S = Script;
  // The value in braces is the default for color2, so a call by name with one colour gives a flat
  // background.
  b.staticMethod("setColorBackground", &S::setColorBackground, {ColorBackground::TRANSPARENT})
      .staticMethod("setScrollSpeedForBackground", &S::setScrollSpeedForBackground)
      .staticMethod("setScrollFactorForLayer", &S::setScrollFactorForLayer)
      .staticMethod("changeBackground", &S::changeBackground)
      .staticMethod("changeBackgroundImage", &S::changeBackgroundImage)
      .staticMethod("addBackground", &S::addBackground)
      .staticMethod("addBackgroundFromImage", &S::addBackgroundFromImage)
      .staticMethod("addTileLayer", &S::addTileLayer);
}

}  // namespace com::tessary::behavior
