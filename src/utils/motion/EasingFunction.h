#pragma once
// Base of the easing curves: maps the elapsed fraction t of a tween to its
// progress e. Curves are pure and stateless; tweens refer to shared instances
// (see Easing) and never own one exclusively.

#include "core/Object.h"

namespace com::tessary::utils::motion {

class EasingFunction : public core::Object {
  DD_OBJECT(EasingFunction)
 public:
  // The base curve gives 0 for every t; each named curve overrides this.
  virtual double apply(double t) const;
};

}  // namespace com::tessary::utils::motion
