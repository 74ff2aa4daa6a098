#pragma once
// The base of every scene layer: a display container with the layer's
// identity (identifier, name, drawing order), its scroll factors and the step
// through which the engine moves it with the camera. Owns its display
// children and the tween that fades it.

#include <cstdint>
#include <string>

#include "core/Dynamic.h"
#include "core/Ref.h"
#include "platform/display/Sprite.h"

namespace com::tessary::utils::motion {
class TweenFloat;
}

namespace com::tessary::models::scene::layers {

class RegularLayer : public platform::display::Sprite {
  DD_OBJECT(RegularLayer)

 public:
  // The display alpha takes the opacity (kept within 0 to 1); the opacity
  // field itself stays 0. A blend mode code of the display list.
  RegularLayer(int32_t ID, std::string layerName, int32_t order, double scrollFactorX, double scrollFactorY,
               double opacity, int blendMode);
  ~RegularLayer() override;

  int32_t ID;
  std::string layerName;
  int32_t order;
  double scrollFactorX;
  double scrollFactorY;
  // Reachable by name only: nothing reads it and the constructor leaves it 0.
  double opacity = 0;
  // Made by the first fade of the layer, then reused.
  core::Ref<utils::motion::TweenFloat> alphaTween;

  // A blend mode argument given by name: null (or no argument) is normal.
  static int blendModeOf(const core::Dynamic& mode);

  // Places the layer for the camera at (x, y) in drawing pixels, once per
  // logic step. The base layer stays where it is.
  virtual void updatePosition(double x, double y, double elapsed);
};

}  // namespace com::tessary::models::scene::layers
