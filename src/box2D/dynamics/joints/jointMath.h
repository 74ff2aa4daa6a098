// Small vector helpers shared by the joint solvers: plain inline functions on values,
// so the solver passes allocate nothing and read like their formulas.
#pragma once

#include "box2D/common/math/B2Mat22.h"
#include "box2D/common/math/B2Vec2.h"

namespace box2D::dynamics::joints::detail {

using common::math::B2Mat22;
using common::math::B2Vec2;

inline B2Vec2 add(const B2Vec2& a, const B2Vec2& b) {
  return B2Vec2(a.x + b.x, a.y + b.y);
}
inline B2Vec2 sub(const B2Vec2& a, const B2Vec2& b) {
  return B2Vec2(a.x - b.x, a.y - b.y);
}
inline B2Vec2 mul(double s, const B2Vec2& a) {
  return B2Vec2(s * a.x, s * a.y);
}
inline double dot(const B2Vec2& a, const B2Vec2& b) {
  return a.x * b.x + a.y * b.y;
}
// a × b, the scalar a.x·b.y − a.y·b.x.
inline double cross(const B2Vec2& a, const B2Vec2& b) {
  return a.x * b.y - a.y * b.x;
}
// w × r, the vector (−w·r.y, w·r.x).
inline B2Vec2 cross(double w, const B2Vec2& r) {
  return B2Vec2(-w * r.y, w * r.x);
}
// R·v: col1·v.x + col2·v.y.
inline B2Vec2 rotate(const B2Mat22& R, const B2Vec2& v) {
  return B2Vec2(R.col1.x * v.x + R.col2.x * v.y, R.col1.y * v.x + R.col2.y * v.y);
}
// The smallest positive normal double, below which an effective mass is not inverted.
inline constexpr double kMinNormal = 2.2250738585072014e-308;

}  // namespace box2D::dynamics::joints::detail
