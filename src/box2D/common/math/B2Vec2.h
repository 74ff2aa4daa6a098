// The physics engine's two-dimensional vector, a plain value of two doubles, and the
// process-wide pool of 501 reusable vectors that short-lived pooled results are lent from.
// A vector owns nothing; the pool owns its slots and lends them by pointer.
#pragma once

#include <array>
#include <cmath>
#include <limits>
#include <string>

namespace core {
class Class;
}

namespace box2D::common::math {

class B2Mat22;

// Tag that selects the pooled form of an operation: one pool take, result lent by pointer.
struct PooledTag {
  explicit constexpr PooledTag() = default;
};

class B2Vec2 {
 public:
  // Reflection: the class registered under the dotted name (values reach scripts through ValueRef).
  static core::Class& staticClass();
  static void registerClass();

  double x = 0.0;
  double y = 0.0;

  constexpr B2Vec2() = default;
  constexpr explicit B2Vec2(double x_, double y_ = 0.0) : x(x_), y(y_) {}

  static constexpr B2Vec2 make(double x_, double y_) { return B2Vec2(x_, y_); }

  // The pool. A lent slot stays valid until the pool lends it again: after the next
  // rewind (the world step's first action) or after 501 further takes.
  static constexpr int kPoolSize = 501;
  static B2Vec2* getFromPool();
  static void freePool() { pooli = 0; }
  static int pooli;      // index of the slot the next take lends, 0 to 501
  static int poolCount;  // number of distinct slots lent so far, 0 to 501

  void setZero() { x = 0.0; y = 0.0; }
  void reset() { setZero(); }
  void set(double x_ = 0.0, double y_ = 0.0) { x = x_; y = y_; }
  void setV(const B2Vec2& v) { x = v.x; y = v.y; }
  B2Vec2 getNegative() const { return B2Vec2(-x, -y); }
  B2Vec2* getNegativePooled() const;
  void negativeSelf() { x = -x; y = -y; }
  B2Vec2 copy() const { return *this; }
  B2Vec2* copy(PooledTag) const;
  void add(const B2Vec2& v) { x += v.x; y += v.y; }
  void subtract(const B2Vec2& v) { x -= v.x; y -= v.y; }
  void multiply(double a) { x *= a; y *= a; }
  void mulM(const B2Mat22& A);
  void mulTM(const B2Mat22& A);
  void crossVF(double s) {
    const double tx = x;
    x = s * y;
    y = -s * tx;
  }
  void crossFV(double s) {
    const double tx = x;
    x = -s * y;
    y = s * tx;
  }
  void minV(const B2Vec2& b) {
    x = x < b.x ? x : b.x;
    y = y < b.y ? y : b.y;
  }
  void maxV(const B2Vec2& b) {
    x = x > b.x ? x : b.x;
    y = y > b.y ? y : b.y;
  }
  void abs() {
    if (x < 0) x = -x;
    if (y < 0) y = -y;
  }
  double length() const { return std::sqrt(x * x + y * y); }
  double lengthSquared() const { return x * x + y * y; }
  // Scales to unit length and returns the former length; a vector shorter than the
  // smallest normal double is left unchanged and 0 is returned.
  // Unit length; the length it had, or 0 (the vector unchanged) below the smallest
  // normal double. In line: the narrow phase calls it for every polygon contact.
  double normalize() {
    const double len = std::sqrt(x * x + y * y);
    if (len < std::numeric_limits<double>::min()) return 0.0;
    const double inv = 1.0 / len;
    x *= inv;
    y *= inv;
    return len;
  }
  double perpDot(const B2Vec2& b) const { return x * b.y - y * b.x; }
  // Positive when this, b and c turn counter-clockwise (y up), negative clockwise, 0 collinear.
  double winding(const B2Vec2& b, const B2Vec2& c) const {
    const double d1x = b.x - x, d1y = b.y - y;
    const double d2x = c.x - b.x, d2y = c.y - b.y;
    return d1x * d2y - d1y * d2x;
  }
  bool isValid() const { return std::isfinite(x) && std::isfinite(y); }
  // "(" x ", " y ")" with the runtime's number text, e.g. "(3, 0)".
  std::string toString() const;

 private:
  static std::array<B2Vec2, kPoolSize> pool;
};

}  // namespace box2D::common::math
