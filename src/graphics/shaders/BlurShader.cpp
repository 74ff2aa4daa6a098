/*
 * Builds the blur pass and exposes its radius and direction, which can also be changed later by
 * name. The default direction (1, 1) is a diagonal; blurring both across and down takes two
 * effects, (1, 0) and (0, 1), joined with combine.
 */
#include "graphics/shaders/BlurShader.h"

#include "core/ClassBuilder.h"
#include "graphics/shaders/GlslSources.h"

namespace com::tessary::graphics::shaders {

DD_DEFINE_CLASS(BlurShader, "com.tessary.graphics.shaders.BlurShader")

BlurShader::BlurShader(double radius, double dirx, double diry) {
  makeModel(glsl::blurFrag);
  setProperty("radius", core::Dynamic(radius));
  setProperty("dirx", core::Dynamic(dirx));
  setProperty("diry", core::Dynamic(diry));
}

void BlurShader::registerClass() {
  core::ClassBuilder<BlurShader>(staticClass())
      .parent<BasicShader>()
      .constructor([](core::Args a) {
        (void)a;
        // The fallbacks 2, 1, 1 must stay equal to the header's defaults.
        return core::Ref<core::Object>(
            new BlurShader(numberOr(a, 0, 2), numberOr(a, 1, 1), numberOr(a, 2, 1)));
      })
      .method("setRadius", &BlurShader::setRadius)
      .method("setDirectionX", &BlurShader::setDirectionX)
      .method("setDirectionY", &BlurShader::setDirectionY);
}

}  // namespace com::tessary::graphics::shaders
