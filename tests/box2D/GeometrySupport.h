// Helpers the geometry and physics suites share: a transform at a place, a
// vector's text with negative zeros made positive, and the text a call throws.
#pragma once

#include <functional>
#include <string>

#include "box2D/common/math/B2Mat22.h"
#include "box2D/common/math/B2Transform.h"
#include "box2D/common/math/B2Vec2.h"
#include "core/ThrownString.h"

namespace box2d_test {

constexpr double kPi = 3.141592653589793;

inline box2D::common::math::B2Transform at(double x, double y, double angle = 0) {
  using namespace box2D::common::math;
  return B2Transform(B2Vec2(x, y), B2Mat22::fromAngle(angle));
}

inline std::string str(const box2D::common::math::B2Vec2& v) {
  return box2D::common::math::B2Vec2(v.x + 0.0, v.y + 0.0).toString();
}

// The text of the core::ThrownString f throws, or "" when it returns.
inline std::string thrownBy(const std::function<void()>& f) {
  try {
    f();
  } catch (const core::ThrownString& e) {
    return e.text();
  }
  return "";
}

}  // namespace box2d_test
