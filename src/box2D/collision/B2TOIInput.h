// The arguments of a time-of-impact solve: two distance proxies, the two sweeps (copies of
// the bodies' sweeps) and the distance tolerance. A plain value.
#pragma once

#include "box2D/collision/B2DistanceProxy.h"
#include "box2D/common/math/B2Sweep.h"

namespace core {
class Class;
}

namespace box2D::collision {

class B2TOIInput {
 public:
  // Reflection: the class registered under the dotted name (values reach scripts through ValueRef).
  static core::Class& staticClass();
  static void registerClass();

  B2DistanceProxy proxyA;
  B2DistanceProxy proxyB;
  common::math::B2Sweep sweepA;
  common::math::B2Sweep sweepB;
  double tolerance = 0.0;

};

}  // namespace box2D::collision
