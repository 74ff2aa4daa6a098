/*
 * Keeps a layer's tiles, actors and overlay together and scrolls them with the camera.
 * updatePosition shifts the layer against the camera by its scroll factors, counters that shift
 * for the overlay, passes the scroll position to the tiles and raises cameraMoved when the tile
 * cell changes. clear empties the layer but keeps its containers for reuse.
 */
#include "models/scene/Layer.h"

#include "core/ClassBuilder.h"
#include "engine/Config.h"
#include "engine/Engine.h"
#include "models/Scene.h"
#include "models/scene/TileLayer.h"
#include "utils/Utils.h"

namespace com::tessary::models::scene {

using core::truncToInt;

DD_DEFINE_CLASS(Layer, "com.tessary.models.scene.Layer")

void Layer::registerClass() {
  core::ClassBuilder<Layer>(staticClass())
      .parent<layers::RegularLayer>()
      .constructor([](core::Args a) {
        // A null name becomes an empty string here, so it never goes through toString.
        const core::Dynamic& name = core::arg(a, 1);
        return core::Ref<core::Object>(core::make<Layer>(
            core::arg(a, 0).toInt(), name.isNull() ? std::string() : name.toString(), core::arg(a, 2).toInt(),
            core::arg(a, 3).toFloat(), core::arg(a, 4).toFloat(), core::arg(a, 5).toFloat(),
            blendModeOf(core::arg(a, 6)), core::arg(a, 7).asRef<TileLayer>()));
      })
      .field("tiles", &Layer::tiles)
      // The engine places actors in the container, clears the overlay every
      // frame and empties the list at clear: a write that is no object of
      // their kind leaves them as they were.
      .keptField("actorContainer", &Layer::actorContainer)
      .keptField("overlay", &Layer::overlay)
      .keptField("attachedImages", &Layer::attachedImages)
      .field("cameraMoved", &Layer::cameraMoved)
      .field("cameraOldX", &Layer::cameraOldX)
      .field("cameraOldY", &Layer::cameraOldY)
      .method("clear", &Layer::clear);
}

Layer::Layer(int32_t ID, std::string layerName, int32_t order, double scrollFactorX, double scrollFactorY,
             double opacity, int blendMode, core::Ref<TileLayer> tileLayer)
    : RegularLayer(ID, std::move(layerName), order, scrollFactorX, scrollFactorY, opacity, blendMode),
      tiles(std::move(tileLayer)),
      actorContainer(core::make<platform::display::Sprite>()),
      overlay(core::make<platform::display::Sprite>()),
      attachedImages(core::make<core::Array>()) {
  // Children are added from back to front: tiles, then actors, then the overlay on top. The tiles
  // are optional, so later uses check for null.
  if (tiles) {
    tiles->setBlendMode(blendMode);
    addChild(tiles);
  }
  addChild(actorContainer);
  addChild(overlay);
}

Layer::~Layer() = default;

void Layer::updatePosition(double x, double y, double elapsed) {
  (void)elapsed;
  // Without a scene there is no tile size to divide by; the cells then keep their old values and
  // cameraMoved is not raised.
  const Scene* scene = Engine::engine ? Engine::engine->scene.get() : nullptr;
  const double W = scene ? scene->tileWidth * Engine::SCALE : 0;
  const double H = scene ? scene->tileHeight * Engine::SCALE : 0;
  double sx, sy, cellX = cameraOldX, cellY = cameraOldY;
  if (Config::pixelsnap) {
    // The tile position truncates the scaled camera position, while the layer's own offset scales
    // the rounded one. For x = 10.6 and a factor of 1, sx is 10 and the layer goes to -11.
    sx = truncToInt(scrollFactorX * x);
    sy = truncToInt(scrollFactorY * y);
    const double rx = std::floor(x + 0.5), ry = std::floor(y + 0.5);
    setX(-truncToInt(scrollFactorX * rx));
    setY(-truncToInt(scrollFactorY * ry));
    if (scene) {
      // Whole cells: with W = 32, sx = 70 gives cell 2, and the cell changes only when sx reaches
      // 96 or drops below 64.
      cellX = truncToInt(sx / W);
      cellY = truncToInt(sy / H);
    }
    // The overlay is a child of this layer, so at a scroll factor of 1 its offset cancels the
    // layer's and it stays still on screen.
    overlay->setX(rx);
    overlay->setY(ry);
  } else {
    sx = scrollFactorX * x;
    sy = scrollFactorY * y;
    setX(-sx);
    setY(-sy);
    if (scene) {
      // Cells keep their fraction in this mode, so even a move within one tile counts as a change.
      cellX = sx / W;
      cellY = sy / H;
    }
    overlay->setX(x);
    overlay->setY(y);
  }
  if (tiles) tiles->setPosition(sx, sy);
  // The flag is only raised here, never lowered, so it stays set until other code resets it.
  if (cellX != cameraOldX || cellY != cameraOldY) cameraMoved = true;
  cameraOldX = cellX;
  cameraOldY = cellY;
}

void Layer::clear() {
  // An image may have been removed or moved to another parent since it was attached; only those
  // still on this layer are taken off.
  for (const core::Dynamic& d : attachedImages->items())
    if (auto* image = d.as<platform::display::DisplayObject>(); image && image->parent() == this)
      removeChild(image);
  // A new list replaces the old one, so whoever still holds the old list keeps its entries.
  attachedImages = core::make<core::Array>();
  utils::Utils::removeAllChildren(actorContainer.get());
  overlay->graphics().clear();
  if (tiles) tiles->clear();
}

}  // namespace com::tessary::models::scene
