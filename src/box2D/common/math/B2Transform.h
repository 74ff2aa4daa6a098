// A rigid transform: a position and a rotation matrix; a local point p lies at
// R * p + position in the world. A plain value that owns its vector and matrix.
#pragma once

#include "box2D/common/math/B2Mat22.h"
#include "box2D/common/math/B2Vec2.h"

namespace core {
class Class;
}

namespace box2D::common::math {

class B2Transform {
 public:
  // Reflection: the class registered under the dotted name (values reach scripts through ValueRef).
  static core::Class& staticClass();
  static void registerClass();

  B2Vec2 position;
  B2Mat22 R;

  // Made without a position, a transform is the identity.
  B2Transform() { R.setIdentity(); }
  B2Transform(const B2Vec2& p, const B2Mat22& r) : position(p), R(r) {}

  void initialize(const B2Vec2& p, const B2Mat22& r) {
    position = p;
    R = r;
  }
  void set(const B2Transform& t) { *this = t; }
  void setIdentity() {
    position.setZero();
    R.setIdentity();
  }
  double getAngle() const { return R.getAngle(); }
  B2Vec2 multiply(const B2Vec2& v) const {
    B2Vec2 r = R.multiplyV(v);
    r.add(position);
    return r;
  }
};

}  // namespace box2D::common::math
