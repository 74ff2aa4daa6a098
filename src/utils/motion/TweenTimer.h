#pragma once
// A tween without a value: only its callbacks matter (a delay, a long press).

#include "utils/motion/TweenObject.h"

namespace com::tessary::utils::motion {

class TweenTimer : public TweenObject {
  DD_OBJECT(TweenTimer)
 public:
  // (Re)starts a run of ms milliseconds on the linear curve.
  core::Ref<TweenTimer> tween(int32_t ms);
};

}  // namespace com::tessary::utils::motion
