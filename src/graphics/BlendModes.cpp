/*
 * Translates blend-mode names into the display list's numeric codes through one static table,
 * which is built during static initialisation and read by both C++ callers and scripts.
 */
#include "graphics/BlendModes.h"

#include <string>

#include "core/ClassBuilder.h"
#include "platform/display/BlendMode.h"

namespace com::tessary::graphics {

DD_DEFINE_CLASS(BlendModes, "com.tessary.graphics.BlendModes")

namespace {
core::Ref<core::StringMap> makeTable() {
  namespace bm = platform::display::BlendMode;
  auto map = core::make<core::StringMap>();
  // The kit's layer and shader modes have no name here.
  const std::pair<const char*, int> entries[] = {
      {"add", bm::Add},         {"alpha", bm::Alpha},         {"darken", bm::Darken},
      {"difference", bm::Difference}, {"erase", bm::Erase},   {"hardlight", bm::Hardlight},
      {"invert", bm::Invert},   {"lighten", bm::Lighten},     {"multiply", bm::Multiply},
      {"normal", bm::Normal},   {"overlay", bm::Overlay},     {"screen", bm::Screen},
      {"subtract", bm::Subtract}};
  // Codes are stored as dynamic values so that a lookup can return null for an unknown name, which
  // a plain integer could not express.
  for (const auto& [name, mode] : entries) map->set(name, core::Dynamic(mode));
  return map;
}
}  // namespace

core::Ref<core::StringMap> BlendModes::stringBlendMap = makeTable();

core::Dynamic BlendModes::get(std::string_view name) { return stringBlendMap->get(std::string(name)); }

void BlendModes::registerClass() {
  core::ClassBuilder<BlendModes>(staticClass())
      .staticField("stringBlendMap", &stringBlendMap, true)
      .staticFunction("get", [](core::Args a) {
        // An argument that is not a string is not converted to one; it gives null, the same answer
        // as an unknown name.
        const core::Dynamic& name = core::arg(a, 0);
        return name.isString() ? get(name.asString()) : core::Dynamic();
      });
}

}  // namespace com::tessary::graphics
