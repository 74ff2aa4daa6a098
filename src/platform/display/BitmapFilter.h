#pragma once
// Base of display filters. Only ColorMatrixFilter is drawn; other kinds are
// ignored with one logged warning.

#include "core/Object.h"

namespace platform::display {

class BitmapFilter : public core::Object {
  DD_OBJECT(BitmapFilter)
 public:
  BitmapFilter() = default;
};

}  // namespace platform::display
