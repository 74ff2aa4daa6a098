#pragma once
// The scene's plain colour fill, drawn by the engine into its colour layer:
// one colour at full opacity, white for WHITE, nothing for TRANSPARENT.

#include <cstdint>

#include "models/Background.h"
#include "models/Resource.h"

namespace com::tessary::models::background {

class ColorBackground : public Resource, public Background {
  DD_OBJECT(ColorBackground)

 public:
  static constexpr int32_t WHITE = -1;
  static constexpr int32_t TRANSPARENT = -2;

  explicit ColorBackground(int32_t color);

  // Red, green and blue in the low 24 bits, or TRANSPARENT.
  int32_t bgColor;

  void update() override {}
  // Clears the surface and fills (0, 0, width, height); TRANSPARENT leaves
  // the surface as it was.
  void draw(platform::display::Graphics& surface, int32_t x, int32_t y, int32_t width,
            int32_t height) override;
};

}  // namespace com::tessary::models::background
