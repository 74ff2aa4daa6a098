// A 2x2 matrix held as two column vectors: rotations of bodies and shapes, and the
// effective-mass matrices of contacts and joints. A plain value that owns its columns.
#pragma once

#include <cmath>

#include "box2D/common/math/B2Vec2.h"

namespace core {
class Class;
}

namespace box2D::common::math {

class B2Mat22 {
 public:
  // Reflection: the class registered under the dotted name (values reach scripts through ValueRef).
  static core::Class& staticClass();
  static void registerClass();

  // A new matrix has both columns (0, 1); every user sets it before reading it.
  B2Vec2 col1{0.0, 1.0};
  B2Vec2 col2{0.0, 1.0};

  B2Mat22() = default;

  static B2Mat22 fromAngle(double angle) {
    B2Mat22 m;
    m.set(angle);
    return m;
  }
  static B2Mat22 fromVV(const B2Vec2& c1, const B2Vec2& c2) {
    B2Mat22 m;
    m.setVV(c1, c2);
    return m;
  }

  // The rotation by angle (radians, counter-clockwise with y up).
  void set(double angle) {
    const double c = std::cos(angle), s = std::sin(angle);
    col1.x = c;
    col2.x = -s;
    col1.y = s;
    col2.y = c;
  }
  void setAngle(double angle) { set(angle); }
  void setVV(const B2Vec2& c1, const B2Vec2& c2) {
    col1 = c1;
    col2 = c2;
  }
  void setM(const B2Mat22& m) { *this = m; }
  B2Mat22 copy() const { return *this; }
  void addM(const B2Mat22& m) {
    col1.add(m.col1);
    col2.add(m.col2);
  }
  void setIdentity() {
    col1.set(1.0, 0.0);
    col2.set(0.0, 1.0);
  }
  void setZero() {
    col1.setZero();
    col2.setZero();
  }
  void abs() {
    col1.abs();
    col2.abs();
  }
  double getAngle() const { return std::atan2(col1.y, col1.x); }
  B2Vec2 multiplyV(const B2Vec2& v) const {
    return B2Vec2(col1.x * v.x + col2.x * v.y, col1.y * v.x + col2.y * v.y);
  }
  // Writes the inverse into out (which may be this matrix) and returns it; a singular
  // matrix gives the zero matrix. In line: the solver inverts each two-point contact's
  // mass matrix with it.
  B2Mat22& getInverse(B2Mat22& out) const {
    const double a = col1.x, b = col2.x, c = col1.y, d = col2.y;
    double det = a * d - b * c;
    if (det != 0.0) det = 1.0 / det;
    out.col1.x = det * d;
    out.col2.x = -det * b;
    out.col1.y = -det * c;
    out.col2.y = det * a;
    return out;
  }
  // Writes the x with this * x = (bX, bY) into out and returns it; singular gives (0, 0).
  B2Vec2& solve(B2Vec2& out, double bX, double bY) const;
};

}  // namespace box2D::common::math
