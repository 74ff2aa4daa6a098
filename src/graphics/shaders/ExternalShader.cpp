/*
 * Builds a pass from a packaged program; the false passed to makeModel marks the string as an
 * asset path instead of program text.
 */
#include "graphics/shaders/ExternalShader.h"

#include "core/ClassBuilder.h"

namespace com::tessary::graphics::shaders {

DD_DEFINE_CLASS(ExternalShader, "com.tessary.graphics.shaders.ExternalShader")

ExternalShader::ExternalShader(const std::string& name) {
  makeModel("assets/data/" + name, false);
}

void ExternalShader::registerClass() {
  core::ClassBuilder<ExternalShader>(staticClass()).parent<BasicShader>().ctor<std::string>();
}

}  // namespace com::tessary::graphics::shaders
