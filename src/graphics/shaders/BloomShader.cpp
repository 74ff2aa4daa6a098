/*
 * Builds the bloom pass and loads its nine parameters as uniforms, once from C++ and once from a
 * by-name call with a loose argument list. All later behaviour, such as enabling or chaining,
 * comes from BasicShader.
 */
#include "graphics/shaders/BloomShader.h"

#include "core/ClassBuilder.h"
#include "graphics/shaders/GlslSources.h"

namespace com::tessary::graphics::shaders {

DD_DEFINE_CLASS(BloomShader, "com.tessary.graphics.shaders.BloomShader")

BloomShader::BloomShader(double currPixelWeight, double neighborPixelWeight, double sampleX, double sampleY,
                         double lowThreshold, double mediumThreshold, double lowMultiplier,
                         double mediumMultiplier, double highMultiplier) {
  // The pass must exist before the first setProperty, which drops its value without a word while
  // model is null.
  makeModel(glsl::bloomFrag);
  setProperty("currPixelWeight", core::Dynamic(currPixelWeight));
  setProperty("neighborPixelWeight", core::Dynamic(neighborPixelWeight));
  setProperty("sampleX", core::Dynamic(sampleX));
  setProperty("sampleY", core::Dynamic(sampleY));
  setProperty("lowThreshold", core::Dynamic(lowThreshold));
  setProperty("mediumThreshold", core::Dynamic(mediumThreshold));
  setProperty("lowMultiplier", core::Dynamic(lowMultiplier));
  setProperty("mediumMultiplier", core::Dynamic(mediumMultiplier));
  setProperty("highMultiplier", core::Dynamic(highMultiplier));
}

void BloomShader::registerClass() {
  core::ClassBuilder<BloomShader>(staticClass()).parent<BasicShader>().constructor([](core::Args a) {
    (void)a;
    // These fallbacks repeat the defaults in the header; change both together. A call with the
    // single argument 0.5 gives currPixelWeight 0.5 and leaves the other eight at their fallbacks.
    return core::Ref<core::Object>(new BloomShader(numberOr(a, 0, 0.25), numberOr(a, 1, 0.004),
                                                   numberOr(a, 2, 4), numberOr(a, 3, 3), numberOr(a, 4, 0.4),
                                                   numberOr(a, 5, 0.6), numberOr(a, 6, 0.012),
                                                   numberOr(a, 7, 0.009), numberOr(a, 8, 0.0075)));
  });
}

}  // namespace com::tessary::graphics::shaders
