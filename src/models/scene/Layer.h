#pragma once
// An interactive scene layer: bottom to top its tile grid, the container of
// the actors placed on it and an overlay drawing surface; images attached at
// run time are further children. Follows the camera by its scroll factors and
// notes when the camera enters another tile cell, so that the engine redraws
// the tile grid only then. Owns its containers and holds its tile grid.

#include "core/Array.h"
#include "models/scene/TileLayer.h"
#include "models/scene/layers/RegularLayer.h"

namespace com::tessary::models::scene {

class Layer : public layers::RegularLayer {
  DD_OBJECT(Layer)

 public:
  // tiles may be null (the HUD layer); it takes the layer's blend mode.
  Layer(int32_t ID, std::string layerName, int32_t order, double scrollFactorX, double scrollFactorY,
        double opacity, int blendMode, core::Ref<TileLayer> tiles);
  ~Layer() override;

  core::Ref<TileLayer> tiles;
  core::Ref<platform::display::Sprite> actorContainer;
  core::Ref<platform::display::Sprite> overlay;
  // The images attached to this layer by scripts, each once.
  core::Ref<core::Array> attachedImages;
  bool cameraMoved = true;
  double cameraOldX = -1;
  double cameraOldY = -1;

  // The cell is measured in the engine's current scene's tile size; without
  // a scene the layer moves but keeps its cell.
  void updatePosition(double x, double y, double elapsed) override;
  // Removes the attached images and the actors, clears the overlay drawing
  // and the tile grid. The layer stays usable.
  void clear();
};

}  // namespace com::tessary::models::scene
