// A 3x3 matrix held as three column vectors: the effective-mass matrices of the joint
// solvers, with 2x2 and 3x3 solvers. A plain value that owns its columns.
#pragma once

#include "box2D/common/math/B2Vec2.h"
#include "box2D/common/math/B2Vec3.h"

namespace core {
class Class;
}

namespace box2D::common::math {

class B2Mat33 {
 public:
  // Reflection: the class registered under the dotted name (values reach scripts through ValueRef).
  static core::Class& staticClass();
  static void registerClass();

  B2Vec3 col1;
  B2Vec3 col2;
  B2Vec3 col3;

  B2Mat33() = default;  // the zero matrix
  B2Mat33(const B2Vec3& c1, const B2Vec3& c2, const B2Vec3& c3) : col1(c1), col2(c2), col3(c3) {}

  void setVVV(const B2Vec3& c1, const B2Vec3& c2, const B2Vec3& c3) {
    col1 = c1;
    col2 = c2;
    col3 = c3;
  }
  void setM(const B2Mat33& m) { *this = m; }
  B2Mat33 copy() const { return *this; }
  void addM(const B2Mat33& m) {
    col1.add(m.col1);
    col2.add(m.col2);
    col3.add(m.col3);
  }
  void setIdentity() {
    col1.set(1.0, 0.0, 0.0);
    col2.set(0.0, 1.0, 0.0);
    col3.set(0.0, 0.0, 1.0);
  }
  void setZero() {
    col1.setZero();
    col2.setZero();
    col3.setZero();
  }
  // Solves with the upper-left 2x2 block; singular gives (0, 0).
  B2Vec2& solve22(B2Vec2& out, double bX, double bY) const;
  // Solves the full system by Cramer's rule; singular gives (0, 0, 0).
  B2Vec3& solve33(B2Vec3& out, double bX, double bY, double bZ) const;
};

}  // namespace box2D::common::math
