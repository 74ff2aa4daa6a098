/*
 * Builds a colour-mixing effect from one fragment program steered by four properties: red, green,
 * blue and amount. The packed colour is split by setColor, both at construction and on later
 * changes.
 */
#include "graphics/shaders/TintShader.h"

#include "core/ClassBuilder.h"
#include "graphics/shaders/GlslSources.h"

namespace com::tessary::graphics::shaders {

DD_DEFINE_CLASS(TintShader, "com.tessary.graphics.shaders.TintShader")

TintShader::TintShader(int32_t color, double amount) {
  makeModel(glsl::tintFrag);
  setColor(color);
  setProperty("amount", core::Dynamic(amount));
}

void TintShader::setColor(int32_t color) {
  // 0xFF8000 gives red 1, green 128/255 (about 0.502) and blue 0. Masking after the shift drops
  // the alpha byte and any sign bits.
  setProperty("red", core::Dynamic(((color >> 16) & 255) / 255.0));
  setProperty("green", core::Dynamic(((color >> 8) & 255) / 255.0));
  setProperty("blue", core::Dynamic((color & 255) / 255.0));
}

void TintShader::registerClass() {
  core::ClassBuilder<TintShader>(staticClass())
      .parent<BasicShader>()
      .constructor([](core::Args a) {
        return core::Ref<core::Object>(new TintShader(core::arg(a, 0).toInt(), numberOr(a, 1, 1)));
      })
      .method("setColor", &TintShader::setColor)
      .method("setAmount", &TintShader::setAmount);
}

}  // namespace com::tessary::graphics::shaders
