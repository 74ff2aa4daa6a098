/*
 * Hands one built-in fragment program to makeModel for the base class to use, and registers a
 * script constructor that drops its arguments, since the effect has no settings.
 */
#include "graphics/shaders/GrayscaleShader.h"

#include "core/ClassBuilder.h"
#include "graphics/shaders/GlslSources.h"

namespace com::tessary::graphics::shaders {

DD_DEFINE_CLASS(GrayscaleShader, "com.tessary.graphics.shaders.GrayscaleShader")

GrayscaleShader::GrayscaleShader() {
  makeModel(glsl::grayscaleFrag);
}

void GrayscaleShader::registerClass() {
  core::ClassBuilder<GrayscaleShader>(staticClass()).parent<BasicShader>().constructor([](core::Args a) {
    (void)a;
    return core::Ref<core::Object>(new GrayscaleShader());
  });
}

}  // namespace com::tessary::graphics::shaders
