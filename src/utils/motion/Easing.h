/*
 * Gives callers ready-made curves to pass wherever an EasingFunction is expected, so that no curve
 * has to be constructed for each use. The curves are stateless, which is why one object can serve
 * several tweens at once. The references are const and cannot be pointed at another curve after
 * initialisation.
 */
#pragma once
// The shared instance of every easing curve, one static per curve, in the
// order scripts see them. The instances are made once at program start and
// never replaced; tweens and callers only refer to them.
//
//   tween->tween(0, 100, Easing::quadOut, 250);

#include "core/Ref.h"
#include "utils/motion/EasingFunction.h"

namespace com::tessary::utils::motion {

class Easing : public core::Object {
  DD_OBJECT(Easing)
 public:
  static const core::Ref<EasingFunction> linear;
  // In starts slowly, Out ends slowly, InOut runs an In half and then an Out half, and OutIn does
  // the reverse, slowing near the midpoint.
  static const core::Ref<EasingFunction> sineIn;
  static const core::Ref<EasingFunction> sineOut;
  static const core::Ref<EasingFunction> sineInOut;
  static const core::Ref<EasingFunction> sineOutIn;
  static const core::Ref<EasingFunction> quadIn;
  static const core::Ref<EasingFunction> quadOut;
  static const core::Ref<EasingFunction> quadInOut;
  static const core::Ref<EasingFunction> quadOutIn;
  static const core::Ref<EasingFunction> cubicIn;
  static const core::Ref<EasingFunction> cubicOut;
  static const core::Ref<EasingFunction> cubicInOut;
  static const core::Ref<EasingFunction> cubicOutIn;
  static const core::Ref<EasingFunction> quartIn;
  static const core::Ref<EasingFunction> quartOut;
  static const core::Ref<EasingFunction> quartInOut;
  static const core::Ref<EasingFunction> quartOutIn;
  static const core::Ref<EasingFunction> quintIn;
  static const core::Ref<EasingFunction> quintOut;
  static const core::Ref<EasingFunction> quintInOut;
  static const core::Ref<EasingFunction> quintOutIn;
  static const core::Ref<EasingFunction> expoIn;
  static const core::Ref<EasingFunction> expoOut;
  static const core::Ref<EasingFunction> expoInOut;
  static const core::Ref<EasingFunction> expoOutIn;
  // circIn returns 0 once t exceeds 1, so a progress value slightly past the end drops back to the
  // start.
  static const core::Ref<EasingFunction> circIn;
  static const core::Ref<EasingFunction> circOut;
  static const core::Ref<EasingFunction> circInOut;
  static const core::Ref<EasingFunction> circOutIn;
  static const core::Ref<EasingFunction> bounceIn;
  static const core::Ref<EasingFunction> bounceOut;
  static const core::Ref<EasingFunction> bounceInOut;
  static const core::Ref<EasingFunction> bounceOutIn;
  // Results can fall below 0 or rise above 1 during the run.
  static const core::Ref<EasingFunction> backIn;
  static const core::Ref<EasingFunction> backOut;
  static const core::Ref<EasingFunction> backInOut;
  static const core::Ref<EasingFunction> backOutIn;
  static const core::Ref<EasingFunction> elasticIn;
  static const core::Ref<EasingFunction> elasticOut;
  static const core::Ref<EasingFunction> elasticInOut;
  static const core::Ref<EasingFunction> elasticOutIn;
  // warpOut jumps at the start, warpIn at the end, warpInOut at the middle, and warpOutIn at both
  // ends.
  static const core::Ref<EasingFunction> warpOut;
  static const core::Ref<EasingFunction> warpIn;
  static const core::Ref<EasingFunction> warpInOut;
  static const core::Ref<EasingFunction> warpOutIn;
};

}  // namespace com::tessary::utils::motion
