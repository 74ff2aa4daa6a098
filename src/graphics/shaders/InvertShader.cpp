/*
 * Gives makeModel a built-in fragment program and exposes the class to scripts as a BasicShader
 * subclass whose constructor pays no attention to arguments.
 */
#include "graphics/shaders/InvertShader.h"

#include "core/ClassBuilder.h"
#include "graphics/shaders/GlslSources.h"

namespace com::tessary::graphics::shaders {

DD_DEFINE_CLASS(InvertShader, "com.tessary.graphics.shaders.InvertShader")

InvertShader::InvertShader() {
  makeModel(glsl::invertFrag);
}

void InvertShader::registerClass() {
  core::ClassBuilder<InvertShader>(staticClass()).parent<BasicShader>().constructor([](core::Args a) {
    (void)a;
    return core::Ref<core::Object>(new InvertShader());
  });
}

}  // namespace com::tessary::graphics::shaders
