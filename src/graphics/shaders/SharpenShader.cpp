/*
 * Builds an effect from one fragment program whose strength lives in the property "amount",
 * written by the constructor and again by setAmount.
 */
#include "graphics/shaders/SharpenShader.h"

#include "core/ClassBuilder.h"
#include "graphics/shaders/GlslSources.h"

namespace com::tessary::graphics::shaders {

DD_DEFINE_CLASS(SharpenShader, "com.tessary.graphics.shaders.SharpenShader")

SharpenShader::SharpenShader(double amount) {
  makeModel(glsl::sharpenFrag);
  setProperty("amount", core::Dynamic(amount));
}

void SharpenShader::registerClass() {
  core::ClassBuilder<SharpenShader>(staticClass())
      .parent<BasicShader>()
      .constructor([](core::Args a) {
        (void)a;
        // Made by name without a number, the amount falls back to 2, matching the C++ default.
        return core::Ref<core::Object>(new SharpenShader(numberOr(a, 0, 2)));
      })
      .method("setAmount", &SharpenShader::setAmount);
}

}  // namespace com::tessary::graphics::shaders
