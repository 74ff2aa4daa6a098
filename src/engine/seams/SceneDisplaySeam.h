#pragma once
// What the engine core calls of scene building and the scene display: the
// scene's construction and clean-up, layers, tiles and colour backgrounds. It
// stands only until the scenes work builds them; that work deletes it and
// the engine loads and cleans up scenes itself. The default is the empty
// scene (EmptyScene.cpp): the game model's scene without content, a plain
// container as HUD, nothing to scroll, animate or redraw.

#include <cstdint>

#include "core/Ref.h"

namespace platform::display {
class Shape;
class Sprite;
}  // namespace platform::display
namespace com::tessary {
class Engine;
}
namespace com::tessary::models::scene {
class Tile;
}

namespace com::tessary::seams {

class SceneDisplaySeam {
 public:
  virtual ~SceneDisplaySeam() = default;

  // Builds the scene into the engine after the engine replaced its per-scene
  // fields. Returns false when no scene has that identifier.
  virtual bool buildScene(Engine& engine, int32_t sceneID) = 0;
  // Tears the current scene down (scene switch).
  virtual void cleanup(Engine& engine) = 0;
  // The HUD layer: identifier -1, "__hud__", order -1, normal blend, scroll
  // factors 0, opacity 1, no tile layer.
  virtual core::Ref<platform::display::Sprite> newHudLayer() = 0;
  // Draws the scene's colour background into the colour layer.
  virtual void drawColorBackground(core::Object& background, platform::display::Shape& colorLayer, int width,
                                   int height) = 0;
  // Tile.update; returns the tile's updateSource afterwards.
  virtual bool updateTile(models::scene::Tile& tile, double elapsed) = 0;
  // RegularLayer.updatePosition.
  virtual void updateLayerPosition(core::Object& layer, double x, double y, double elapsed) = 0;
  // Clears the overlays of the interactive layers and of the HUD.
  virtual void clearOverlays(Engine& engine) = 0;
  // Redraws the tile layers whose camera moved (all when tileUpdated).
  virtual void redrawTiles(Engine& engine, bool all) = 0;
  // TileLayer.resetStatics (12th reset of the game reload).
  virtual void resetTileLayer() = 0;
};

}  // namespace com::tessary::seams
