/*
 * Sets up the effect from a built-in fragment program and feeds it one uniform, the angle. C++ and
 * script calls both end in setHue, which converts to radians before setProperty.
 */
#include "graphics/shaders/HueShader.h"

#include "core/ClassBuilder.h"
#include "graphics/shaders/GlslSources.h"

namespace com::tessary::graphics::shaders {

DD_DEFINE_CLASS(HueShader, "com.tessary.graphics.shaders.HueShader")

HueShader::HueShader(double hue, bool inDegrees) {
  makeModel(glsl::hueFrag);
  setHue(hue, inDegrees);
}

void HueShader::setHue(double hue, bool inDegrees) {
  // 90 degrees becomes 90 * pi / 180, about 1.571; with inDegrees false the number passes
  // unchanged.
  setProperty("hue", core::Dynamic(inDegrees ? hue * 3.141592653589793 / 180 : hue));
}

void HueShader::registerClass() {
  core::ClassBuilder<HueShader>(staticClass())
      .parent<BasicShader>()
      .constructor([](core::Args a) {
        return core::Ref<core::Object>(new HueShader(numberOr(a, 0, 0), boolOr(a, 1, true)));
      })
      .dynamicMethod("setHue", [](HueShader& s, core::Args a) {
        s.setHue(numberOr(a, 0, 0), boolOr(a, 1, true));
        return core::Dynamic();
      });
}

}  // namespace com::tessary::graphics::shaders
