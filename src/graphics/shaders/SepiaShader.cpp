/*
 * Supplies makeModel with a built-in fragment program; the class adds no properties, so its script
 * constructor disregards its arguments and calls the plain C++ one.
 */
#include "graphics/shaders/SepiaShader.h"

#include "core/ClassBuilder.h"
#include "graphics/shaders/GlslSources.h"

namespace com::tessary::graphics::shaders {

DD_DEFINE_CLASS(SepiaShader, "com.tessary.graphics.shaders.SepiaShader")

SepiaShader::SepiaShader() {
  makeModel(glsl::sepiaFrag);
}

void SepiaShader::registerClass() {
  core::ClassBuilder<SepiaShader>(staticClass()).parent<BasicShader>().constructor([](core::Args a) {
    (void)a;
    return core::Ref<core::Object>(new SepiaShader());
  });
}

}  // namespace com::tessary::graphics::shaders
