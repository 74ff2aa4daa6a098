/*
 * Passes the caller's text to makeModel as it stands, and registers a script constructor that
 * takes that one string.
 */
#include "graphics/shaders/InlineShader.h"

#include "core/ClassBuilder.h"

namespace com::tessary::graphics::shaders {

DD_DEFINE_CLASS(InlineShader, "com.tessary.graphics.shaders.InlineShader")

InlineShader::InlineShader(const std::string& fragmentSource) {
  makeModel(fragmentSource);
}

void InlineShader::registerClass() {
  core::ClassBuilder<InlineShader>(staticClass()).parent<BasicShader>().ctor<std::string>();
}

}  // namespace com::tessary::graphics::shaders
