#pragma once
// The scene's vertical two-colour fill, drawn by the engine into its colour
// layer: topColor in the top row to bottomColor in the bottom row.

#include <cstdint>

#include "models/Background.h"
#include "models/Resource.h"

namespace com::tessary::models::background {

class GradientBackground : public Resource, public Background {
  DD_OBJECT(GradientBackground)

 public:
  GradientBackground(int32_t topColor, int32_t bottomColor);

  // Red, green and blue in the low 24 bits.
  int32_t topColor;
  int32_t bottomColor;

  void update() override {}
  // Clears the surface and fills (0, 0, width, height) with the gradient.
  void draw(platform::display::Graphics& surface, int32_t x, int32_t y, int32_t width,
            int32_t height) override;
};

}  // namespace com::tessary::models::background
