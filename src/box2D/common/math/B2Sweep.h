// The motion of a body's centre of mass over one step: the pose at the start time t0
// and at the end, interpolated linearly in between. A plain value owned by its body.
#pragma once

#include "box2D/common/math/B2Transform.h"
#include "box2D/common/math/B2Vec2.h"

namespace core {
class Class;
}

namespace box2D::common::math {

class B2Sweep {
 public:
  // Reflection: the class registered under the dotted name (values reach scripts through ValueRef).
  static core::Class& staticClass();
  static void registerClass();

  B2Vec2 localCenter;  // centre of mass in the body's frame
  B2Vec2 c0;           // world centre of mass at t0
  B2Vec2 c;            // world centre of mass at the end of the step
  double a0 = 0.0;     // world angle at t0
  double a = 0.0;      // world angle at the end of the step
  double t0 = 0.0;     // start time, a fraction of the step

  void set(const B2Sweep& other) { *this = other; }
  B2Sweep copy() const { return *this; }
  // The body's transform at sweep parameter alpha (0: at t0, 1: at the end).
  void getTransform(B2Transform& xf, double alpha) const;
  // Moves the start state forward to time t; a time not after t0 changes nothing.
  void advance(double t);
};

}  // namespace box2D::common::math
