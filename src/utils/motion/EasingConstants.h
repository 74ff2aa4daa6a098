#pragma once
// The constants the easing curves are written with, readable by name. The
// curves themselves use the same values as literals and never read these.

#include "core/Object.h"

namespace com::tessary::utils::motion {

class EasingConstants : public core::Object {
  DD_OBJECT(EasingConstants)
 public:
  static double PI;
  static double PI_H;
  static double LN_2;
  static double LN_2_10;
  static double overshoot;
  static double amplitude;
  // In the elastic curves' time unit, where a whole run lasts 0.001.
  static double period;
};

}  // namespace com::tessary::utils::motion
