#pragma once
// The alignment values of a text label's rows. Any other value lays out like
// LEFT. Static constants only.

#include <cstdint>

#include "core/Object.h"

namespace com::tessary::graphics::fonts {

class TextAlign : public core::Object {
  DD_OBJECT(TextAlign)
 public:
  static constexpr int32_t LEFT = 1;
  static constexpr int32_t RIGHT = 2;
  static constexpr int32_t CENTER = 3;
};

}  // namespace com::tessary::graphics::fonts
