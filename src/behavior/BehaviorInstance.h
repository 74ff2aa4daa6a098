#pragma once
// One use of a behaviour by a scene, actor type or actor: the definition's
// identifier and the attribute values of this use. Shares its value map.

#include <cstdint>

#include "core/Maps.h"

namespace com::tessary::behavior {

class BehaviorInstance : public core::Object {
  DD_OBJECT(BehaviorInstance)

 public:
  BehaviorInstance(int32_t behaviorID, core::Ref<core::StringMap> values, bool enabled = true)
      : behaviorID(behaviorID), values(std::move(values)), enabled(enabled) {}

  int32_t behaviorID;
  // Attribute identifier in decimal to its stored value.
  core::Ref<core::StringMap> values;
  bool enabled;
};

}  // namespace com::tessary::behavior
