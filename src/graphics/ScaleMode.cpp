/*
 * Converts scale modes between Int values and names through one table indexed by the value, and
 * registers the conversions on a helper class, since ScaleMode itself is no core::Object. Both
 * directions fall back to NO_SCALING.
 */
#include "graphics/ScaleMode.h"

#include <array>

#include "core/ClassBuilder.h"

namespace com::tessary::graphics {

namespace {
// The position is the value, so the order must follow the constants: "STRETCH_TO_FIT" sits at
// index 2 and STRETCH_TO_FIT is 2.
constexpr std::array<std::string_view, 6> kNames{"NO_SCALING",          "FULLSCREEN",       "STRETCH_TO_FIT",
                                                 "SCALE_TO_FIT_LETTERBOX", "SCALE_TO_FIT_FILL", "SCALE_TO_FIT_FULLSCREEN"};

class ScaleModeImpl : public core::Object {
  DD_OBJECT(ScaleModeImpl)
};
DD_DEFINE_CLASS(ScaleModeImpl, "com.tessary.graphics._ScaleMode.ScaleMode_Impl_")
void ScaleModeImpl::registerClass() {
  core::ClassBuilder<ScaleModeImpl>(staticClass())
      .staticFunction("_new", [](core::Args a) { return core::Dynamic(ScaleMode::_new(core::arg(a, 0).toInt())); })
      .staticFunction("fromString",
                      [](core::Args a) {
                        const core::Dynamic& v = core::arg(a, 0);
                        return core::Dynamic(ScaleMode::fromString(v.isString() ? v.asString() : std::string()));
                      })
      .staticFunction("toString", [](core::Args a) { return core::Dynamic(ScaleMode::toString(core::arg(a, 0).toInt())); });
}
}  // namespace

int32_t ScaleMode::fromString(std::string_view name) {
  for (size_t i = 0; i < kNames.size(); ++i)
    if (kNames[i] == name) return static_cast<int32_t>(i);
  return NO_SCALING;
}

std::string ScaleMode::toString(int32_t mode) {
  // Checked before indexing, so -1 or 6 reads entry 0 and not outside the table.
  if (mode < 0 || mode >= static_cast<int32_t>(kNames.size())) mode = NO_SCALING;
  return std::string(kNames[mode]);
}

void ScaleMode::registerClass() { ScaleModeImpl::registerClass(); }

}  // namespace com::tessary::graphics
