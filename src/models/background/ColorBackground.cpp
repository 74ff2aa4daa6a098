/*
 * Paints one colour over a rectangle that starts at the surface's origin, whatever x and y are
 * passed. The constructor turns WHITE into 0xFFFFFF, so bgColor normally holds a plain colour or
 * TRANSPARENT.
 */
#include "models/background/ColorBackground.h"

#include "core/ClassBuilder.h"
#include "platform/display/Graphics.h"

namespace com::tessary::models::background {

DD_DEFINE_CLASS(ColorBackground, "com.tessary.models.background.ColorBackground")

void ColorBackground::registerClass() {
  core::ClassBuilder<ColorBackground>(staticClass())
      .parent<Resource>()
      .ctor<int32_t>()
      .field("bgColor", &ColorBackground::bgColor)
      .staticValue("WHITE", [] { return core::Dynamic(WHITE); })
      .staticValue("TRANSPARENT", [] { return core::Dynamic(TRANSPARENT); })
      .method("update", &ColorBackground::update)
      .dynamicMethod("draw", [](ColorBackground& b, core::Args a) { return drawByName(b, a); });
}

ColorBackground::ColorBackground(int32_t color)
    : Resource(0, "Color Background", -1), bgColor(color == WHITE ? 0xFFFFFF : color) {}

void ColorBackground::draw(platform::display::Graphics& surface, int32_t, int32_t, int32_t width,
                           int32_t height) {
  // Has to come before the mask below: -2 & 0xFFFFFF is 0xFFFFFE, which would paint an almost
  // white fill.
  if (bgColor == TRANSPARENT) return;
  surface.clear();
  // Drops the top byte, so 0xFF102030 fills as 0x102030.
  surface.beginFill(static_cast<uint32_t>(bgColor) & 0xFFFFFF, 1);
  surface.drawRect(0, 0, width, height);
  surface.endFill();
}

}  // namespace com::tessary::models::background
