// The three-dimensional vector of the joint solvers, a plain value of three doubles;
// used with the 3x3 matrix. It owns nothing and has no pooled form.
#pragma once

namespace core {
class Class;
}

namespace box2D::common::math {

class B2Vec3 {
 public:
  // Reflection: the class registered under the dotted name (values reach scripts through ValueRef).
  static core::Class& staticClass();
  static void registerClass();

  double x = 0.0;
  double y = 0.0;
  double z = 0.0;

  constexpr B2Vec3() = default;
  constexpr explicit B2Vec3(double x_, double y_ = 0.0, double z_ = 0.0) : x(x_), y(y_), z(z_) {}

  void setZero() { x = y = z = 0.0; }
  void set(double x_, double y_, double z_) { x = x_; y = y_; z = z_; }
  void setV(const B2Vec3& v) { *this = v; }
  B2Vec3 getNegative() const { return B2Vec3(-x, -y, -z); }
  void negativeSelf() { x = -x; y = -y; z = -z; }
  B2Vec3 copy() const { return *this; }
  void add(const B2Vec3& v) { x += v.x; y += v.y; z += v.z; }
  void subtract(const B2Vec3& v) { x -= v.x; y -= v.y; z -= v.z; }
  void multiply(double a) { x *= a; y *= a; z *= a; }
};

}  // namespace box2D::common::math
