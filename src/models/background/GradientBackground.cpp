/*
 * Paints a two-colour gradient over a rectangle at the surface's origin, whatever x and y are
 * passed. Colours are masked to 24 bits at drawing time, and no value is special: -2, which
 * ColorBackground leaves undrawn, would be painted as 0xFFFFFE here.
 */
#include "models/background/GradientBackground.h"

#include <numbers>

#include "core/ClassBuilder.h"
#include "platform/display/Graphics.h"

namespace com::tessary::models::background {

DD_DEFINE_CLASS(GradientBackground, "com.tessary.models.background.GradientBackground")

void GradientBackground::registerClass() {
  core::ClassBuilder<GradientBackground>(staticClass())
      .parent<Resource>()
      .ctor<int32_t, int32_t>()
      .field("topColor", &GradientBackground::topColor)
      .field("bottomColor", &GradientBackground::bottomColor)
      .method("update", &GradientBackground::update)
      .dynamicMethod("draw", [](GradientBackground& b, core::Args a) { return drawByName(b, a); });
}

GradientBackground::GradientBackground(int32_t topColor, int32_t bottomColor)
    : Resource(0, "Gradient Background", -1), topColor(topColor), bottomColor(bottomColor) {}

void GradientBackground::draw(platform::display::Graphics& surface, int32_t, int32_t, int32_t width,
                              int32_t height) {
  surface.clear();
  platform::geom::Matrix box;
  // A linear gradient runs left to right by default; the quarter turn makes it run downwards. The
  // box has the size of the rectangle drawn below, so the ratios 0 and 255 fall on its top and
  // bottom edges.
  box.createGradientBox(width, height, std::numbers::pi / 2, 0, 0);
  surface.beginGradientFill(
      platform::display::GradientType::Linear,
      {static_cast<uint32_t>(topColor) & 0xFFFFFF, static_cast<uint32_t>(bottomColor) & 0xFFFFFF}, {1.0, 1.0},
      {0, 255}, box, platform::display::SpreadMethod::Pad);
  surface.drawRect(0, 0, width, height);
  surface.endFill();
}

}  // namespace com::tessary::models::background
