/*
 * Builds one pass for contrast, brightness and saturation, either with all three values given or
 * through create, which sets one and leaves the others at 1.
 */
#include "graphics/shaders/CSBShader.h"

#include "core/ClassBuilder.h"
#include "graphics/shaders/GlslSources.h"

namespace com::tessary::graphics::shaders {

DD_DEFINE_CLASS(CSBShader, "com.tessary.graphics.shaders.CSBShader")

CSBShader::CSBShader(double contrast, double brightness, double saturation) {
  makeModel(glsl::csbFrag);
  setProperty("contrast", core::Dynamic(contrast));
  setProperty("brightness", core::Dynamic(brightness));
  setProperty("saturation", core::Dynamic(saturation));
}

core::Ref<CSBShader> CSBShader::create(const std::string& name, double value) {
  if (name == "contrast") return core::make<CSBShader>(value, 1, 1);
  if (name == "saturation") return core::make<CSBShader>(1, 1, value);
  // The final case takes any unmatched name, and the match is exact: both create("brightness",
  // 1.5) and create("Contrast", 1.5) give (1, 1.5, 1).
  return core::make<CSBShader>(1, value, 1);
}

void CSBShader::registerClass() {
  core::ClassBuilder<CSBShader>(staticClass())
      .parent<BasicShader>()
      .constructor([](core::Args a) {
        (void)a;
        return core::Ref<core::Object>(
            new CSBShader(numberOr(a, 0, 1), numberOr(a, 1, 1), numberOr(a, 2, 1)));
      })
      .method("setContrast", &CSBShader::setContrast)
      .method("setBrightness", &CSBShader::setBrightness)
      .method("setSaturation", &CSBShader::setSaturation)
      .staticFunction("create", [](core::Args a) {
        // A missing or null name becomes "contrast", as in the header's default, whereas an
        // unknown name ends up as brightness in create.
        const std::string name = a.size() > 0 && !a[0].isNull() ? a[0].toString() : std::string("contrast");
        return core::Dynamic(create(name, numberOr(a, 1, 1)));
      });
}

}  // namespace com::tessary::graphics::shaders
