#pragma once
// Shapes the stored values of behaviour attributes and game attributes into
// the values behaviours start with: "list" attributes become arrays, "map"
// attributes string-keyed maps (nested maps and lists converted), everything
// else passes unchanged. Static operations; results are new and shared.

#include <string>

#include "core/Class.h"
#include "core/Dynamic.h"
#include "core/Maps.h"

namespace zrf::io {
class ZrfList;
}
namespace com::tessary::io::zrf::snippet {
class ZrfAttribute;
class ZrfAttributeDef;
}  // namespace com::tessary::io::zrf::snippet

namespace com::tessary::io {

class AttributeValues {
 public:
  // The class by name: static operations only, no instances.
  static core::Class& staticClass() noexcept;
  static void registerClass();

  // Behaviour identifier in decimal to BehaviorInstance, enabled snippets only.
  static core::Ref<core::StringMap> readBehaviors(::zrf::io::ZrfList& snippets);
  // Attribute identifier in decimal to its value.
  static core::Ref<core::StringMap> readBehaviorProperties(::zrf::io::ZrfList& attributes);
  static core::Dynamic readAttribute(const std::string& type, const zrf::snippet::ZrfAttribute& record);
  static core::Dynamic readAttributeDef(const std::string& type, const zrf::snippet::ZrfAttributeDef& record);
  // An array of a dynamic list's elements, unchanged; null for anything else.
  static core::Dynamic readList(const core::Dynamic& list);
  // A StringMap of a list of map-element records; null for anything else,
  // a list of other records included.
  static core::Dynamic readMap(const core::Dynamic& list);
  static core::Ref<core::StringMap> readMap(::zrf::io::ZrfList& elements);

  // The conversion shared by readAttribute and readAttributeDef.
  static core::Dynamic convert(const std::string& type, core::Dynamic stored);
};

}  // namespace com::tessary::io
