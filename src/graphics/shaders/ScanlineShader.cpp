/*
 * Gives makeModel a built-in fragment program, then sets its scale property; scripts reach the
 * same constructor and setScale.
 */
#include "graphics/shaders/ScanlineShader.h"

#include "core/ClassBuilder.h"
#include "graphics/shaders/GlslSources.h"

namespace com::tessary::graphics::shaders {

DD_DEFINE_CLASS(ScanlineShader, "com.tessary.graphics.shaders.ScanlineShader")

ScanlineShader::ScanlineShader(double scale) {
  makeModel(glsl::scanlineFrag);
  setProperty("scale", core::Dynamic(scale));
}

void ScanlineShader::registerClass() {
  core::ClassBuilder<ScanlineShader>(staticClass())
      .parent<BasicShader>()
      .constructor([](core::Args a) {
        (void)a;
        // The fallback of 1 repeats the C++ default, so both ways of creating the effect start
        // alike.
        return core::Ref<core::Object>(new ScanlineShader(numberOr(a, 0, 1)));
      })
      .method("setScale", &ScanlineShader::setScale);
}

}  // namespace com::tessary::graphics::shaders
