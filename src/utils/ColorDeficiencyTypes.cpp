/*
 * Supplies the shared enumeration object and a constant matrix for each kind; both are built on
 * first call and then reused.
 */
#include "utils/ColorDeficiencyTypes.h"

namespace com::tessary::utils {

const core::EnumType& ColorDeficiencyTypes::type() {
  // The names must stay in the order of Kind. One object serves all calls, so ColorMatrix can
  // compare types by address.
  static const core::EnumType kType{"com.tessary.utils.ColorDeficiencyTypes",
                                    {"Protanopia", "Protanomaly", "Deuteranopia", "Deuteranomaly",
                                     "Tritanopia", "Tritanomaly", "Achromatopsia", "Achromatomaly"}};
  return kType;
}

const std::array<double, 9>& ColorDeficiencyTypes::matrix(Kind kind) {
  // Indexed by Kind without a range check. Protanopia turns pure red (1, 0, 0) into (0.567, 0.558,
  // 0).
  static const std::array<double, 9> kMatrices[] = {
      {0.567, 0.433, 0, 0.558, 0.442, 0, 0, 0.242, 0.758},
      {0.817, 0.183, 0, 0.333, 0.667, 0, 0, 0.125, 0.875},
      {0.625, 0.375, 0, 0.7, 0.3, 0, 0, 0.3, 0.7},
      {0.8, 0.2, 0, 0.258, 0.742, 0, 0, 0.142, 0.858},
      {0.95, 0.05, 0, 0, 0.433, 0.567, 0, 0.475, 0.525},
      {0.967, 0.033, 0, 0, 0.733, 0.267, 0, 0.183, 0.817},
      {0.299, 0.587, 0.114, 0.299, 0.587, 0.114, 0.299, 0.587, 0.114},
      {0.618, 0.32, 0.062, 0.163, 0.775, 0.062, 0.163, 0.32, 0.516},
  };
  return kMatrices[kind];
}

}  // namespace com::tessary::utils
