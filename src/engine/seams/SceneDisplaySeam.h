#pragma once
// What the engine core calls of the scene display (layers, tiles, colour
// backgrounds). The default is the empty scene: a plain container as HUD and
// nothing to scroll, animate or redraw.

#include "core/Ref.h"

namespace com::tessary {
class Engine;
}

namespace com::tessary::seams {

class SceneDisplaySeam {
 public:
  virtual ~SceneDisplaySeam() = default;

  // The HUD layer: identifier -1, "__hud__", order -1, normal blend, scroll
  // factors 0, opacity 1, no tile layer. Null means the engine makes a plain
  // container.
  virtual core::Ref<core::Object> newHudLayer() { return nullptr; }
  // Draws the scene's colour background into the colour layer.
  virtual void drawColorBackground(core::Object& background, core::Object& colorLayer, int width, int height) {
    (void)background, (void)colorLayer, (void)width, (void)height;
  }
  // Tile.update; returns the tile's updateSource afterwards.
  virtual bool updateTile(core::Object& tile, double elapsed) { return (void)tile, (void)elapsed, false; }
  // RegularLayer.updatePosition.
  virtual void updateLayerPosition(core::Object& layer, double x, double y, double elapsed) {
    (void)layer, (void)x, (void)y, (void)elapsed;
  }
  // Clears the overlays of the interactive layers and of the HUD.
  virtual void clearOverlays(Engine& engine) { (void)engine; }
  // Redraws the tile layers whose camera moved (all when tileUpdated).
  virtual void redrawTiles(Engine& engine, bool all) { (void)engine, (void)all; }
  // TileLayer.resetStatics (12th reset of the game reload).
  virtual void resetTileLayer() {}
};

}  // namespace com::tessary::seams
