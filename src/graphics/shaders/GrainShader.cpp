/*
 * Builds the film grain pass and sets its parameters through the class's own setters, which are
 * also registered by name so that a script can adjust a running effect.
 */
#include "graphics/shaders/GrainShader.h"

#include "core/ClassBuilder.h"
#include "graphics/shaders/GlslSources.h"

namespace com::tessary::graphics::shaders {

DD_DEFINE_CLASS(GrainShader, "com.tessary.graphics.shaders.GrainShader")

GrainShader::GrainShader(double grainamount, bool colored, double coloramount, double grainsize,
                         double lumamount) {
  // Comes before the setters because a parameter set without a pass is lost.
  makeModel(glsl::grainFrag);
  setGrainAmount(grainamount);
  setColorAmount(coloramount);
  setGrainSize(grainsize);
  setLuminance(lumamount);
  // The flag picks one of two calls, while the colour amount above is passed on either way.
  if (colored)
    enableColor();
  else
    disableColor();
}

void GrainShader::registerClass() {
  core::ClassBuilder<GrainShader>(staticClass())
      .parent<BasicShader>()
      .constructor([](core::Args a) {
        // Argument 1 is read as a boolean, the other four as numbers.
        return core::Ref<core::Object>(new GrainShader(numberOr(a, 0, 0.05), boolOr(a, 1, false),
                                                       numberOr(a, 2, 0.6), numberOr(a, 3, 1.6),
                                                       numberOr(a, 4, 1)));
      })
      .method("setGrainAmount", &GrainShader::setGrainAmount)
      .method("setColorAmount", &GrainShader::setColorAmount)
      .method("setGrainSize", &GrainShader::setGrainSize)
      .method("setLuminance", &GrainShader::setLuminance)
      .method("enableColor", &GrainShader::enableColor)
      .method("disableColor", &GrainShader::disableColor);
}

}  // namespace com::tessary::graphics::shaders
