#pragma once
// The kinds of colour-vision deficiency a ColorMatrix can simulate: an
// enumeration reachable by name ("com.tessary.utils.ColorDeficiencyTypes"),
// each kind one shared value with its name and index, and its fixed 3 by 3
// simulation matrix (rows: output red, green, blue; columns: source red,
// green, blue).

#include <array>
#include <cstdint>

#include "core/Enum.h"

namespace com::tessary::utils {

class ColorDeficiencyTypes {
 public:
  enum Kind : int32_t {
    Protanopia,
    Protanomaly,
    Deuteranopia,
    Deuteranomaly,
    Tritanopia,
    Tritanomaly,
    Achromatopsia,
    Achromatomaly,
  };

  // The enumeration, registered by name on first use (registerClasses()
  // makes sure that happens at start-up).
  static const core::EnumType& type();
  static const core::Ref<core::EnumValue>& value(Kind kind) { return type().value(kind); }
  static const std::array<double, 9>& matrix(Kind kind);
};

}  // namespace com::tessary::utils
