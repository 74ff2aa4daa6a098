// Static scalar, vector and matrix helpers of the physics and its constants; never
// instantiated. Operations with a pooled form take B2Math::pooled and return a vector
// lent by the B2Vec2 pool (one take); their plain form returns a value.
#pragma once

#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "box2D/common/math/B2Mat22.h"
#include "box2D/common/math/B2Transform.h"
#include "box2D/common/math/B2Vec2.h"

namespace core {
class Class;
}

namespace box2D::common::math {

class B2Math {
 public:
  // Reflection: the class registered under the dotted name (values reach scripts through ValueRef).
  static core::Class& staticClass();
  static void registerClass();

  B2Math() = delete;

  static constexpr PooledTag pooled{};

  static constexpr double MIN_VALUE = 2.2250738585072014e-308;
  static constexpr double MAX_VALUE = 1.7976931348623157e+308;
  static const B2Vec2 b2Vec2_zero;
  static const B2Mat22 b2Mat22_identity;
  static const B2Transform b2Transform_identity;

  static bool isValid(double x) { return std::isfinite(x); }
  static double dot(const B2Vec2& a, const B2Vec2& b) { return a.x * b.x + a.y * b.y; }
  static double crossVV(const B2Vec2& a, const B2Vec2& b) { return a.x * b.y - a.y * b.x; }
  static double distance(const B2Vec2& a, const B2Vec2& b) { return std::sqrt(distanceSquared(a, b)); }
  static double distanceSquared(const B2Vec2& a, const B2Vec2& b) {
    const double dx = a.x - b.x, dy = a.y - b.y;
    return dx * dx + dy * dy;
  }
  static double abs(double s) { return s > 0.0 ? s : -s; }
  // The second operand when either is NaN.
  static double min(double s, double t) { return s < t ? s : t; }
  static double max(double s, double t) { return s > t ? s : t; }
  // Tests the lower bound first: with lo > hi, values below lo give lo, all others hi.
  static double clamp(double s, double lo, double hi) { return s < lo ? lo : (s > hi ? hi : s); }
  static double random();
  static double randomRange(double lo, double hi);
  // Smallest power of two above x for 0 <= x < 2^30, in unsigned 32-bit arithmetic.
  static int32_t nextPowerOfTwo(int32_t x) {
    uint32_t u = static_cast<uint32_t>(x);
    u |= u >> 1;
    u |= u >> 2;
    u |= u >> 4;
    u |= u >> 8;
    u |= u >> 16;
    return static_cast<int32_t>(u + 1u);
  }
  static bool isPowerOfTwo(int32_t x) { return x > 0 && (x & (x - 1)) == 0; }

  static B2Vec2 crossVF(const B2Vec2& a, double s) { return B2Vec2(s * a.y, -s * a.x); }
  static B2Vec2* crossVF(const B2Vec2& a, double s, PooledTag) { return lend(crossVF(a, s)); }
  static B2Vec2 crossFV(double s, const B2Vec2& a) { return B2Vec2(-s * a.y, s * a.x); }
  static B2Vec2* crossFV(double s, const B2Vec2& a, PooledTag) { return lend(crossFV(s, a)); }
  static B2Vec2 mulMV(const B2Mat22& A, const B2Vec2& v) {
    return B2Vec2(A.col1.x * v.x + A.col2.x * v.y, A.col1.y * v.x + A.col2.y * v.y);
  }
  static B2Vec2* mulMV(const B2Mat22& A, const B2Vec2& v, PooledTag) { return lend(mulMV(A, v)); }
  static B2Vec2 mulTMV(const B2Mat22& A, const B2Vec2& v) { return B2Vec2(dot(v, A.col1), dot(v, A.col2)); }
  static B2Vec2* mulTMV(const B2Mat22& A, const B2Vec2& v, PooledTag) { return lend(mulTMV(A, v)); }
  static B2Vec2 mulX(const B2Transform& T, const B2Vec2& v) {
    B2Vec2 r = mulMV(T.R, v);
    r.add(T.position);
    return r;
  }
  static B2Vec2* mulX(const B2Transform& T, const B2Vec2& v, PooledTag) { return lend(mulX(T, v)); }
  // Always pooled: the transpose of T.R times (v - T.position).
  static B2Vec2* mulXT(const B2Transform& T, const B2Vec2& v) { return lend(mulXTValue(T, v)); }
  static B2Vec2 mulXTValue(const B2Transform& T, const B2Vec2& v) {
    const B2Vec2 d(v.x - T.position.x, v.y - T.position.y);
    return B2Vec2(dot(d, T.R.col1), dot(d, T.R.col2));
  }
  static B2Vec2 subtractVV(const B2Vec2& a, const B2Vec2& b) { return B2Vec2(a.x - b.x, a.y - b.y); }
  static B2Vec2* subtractVVPooled(const B2Vec2& a, const B2Vec2& b) { return lend(subtractVV(a, b)); }

  static B2Vec2 addVV(const B2Vec2& a, const B2Vec2& b) { return B2Vec2(a.x + b.x, a.y + b.y); }
  static B2Vec2 mulFV(double s, const B2Vec2& a) { return B2Vec2(s * a.x, s * a.y); }
  static B2Vec2 absV(const B2Vec2& a) { return B2Vec2(abs(a.x), abs(a.y)); }
  static B2Vec2 minV(const B2Vec2& a, const B2Vec2& b) {
    return B2Vec2(a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y);
  }
  static B2Vec2 maxV(const B2Vec2& a, const B2Vec2& b) {
    return B2Vec2(a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y);
  }
  static B2Vec2 clampV(const B2Vec2& a, const B2Vec2& lo, const B2Vec2& hi) { return maxV(lo, minV(a, hi)); }

  static B2Mat22 addMM(const B2Mat22& A, const B2Mat22& B) {
    return B2Mat22::fromVV(addVV(A.col1, B.col1), addVV(A.col2, B.col2));
  }
  static B2Mat22 mulMM(const B2Mat22& A, const B2Mat22& B) {
    return B2Mat22::fromVV(mulMV(A, B.col1), mulMV(A, B.col2));
  }
  static B2Mat22 mulTMM(const B2Mat22& A, const B2Mat22& B) {
    return B2Mat22::fromVV(B2Vec2(dot(A.col1, B.col1), dot(A.col2, B.col1)),
                           B2Vec2(dot(A.col1, B.col2), dot(A.col2, B.col2)));
  }
  static B2Mat22 absM(const B2Mat22& A) { return B2Mat22::fromVV(absV(A.col1), absV(A.col2)); }

  // Exchanges the first elements of two arrays; an empty array leaves both unchanged.
  template <typename T>
  static void swap(std::vector<T>& a, std::vector<T>& b) {
    if (a.empty() || b.empty()) return;
    std::swap(a[0], b[0]);
  }

 private:
  static B2Vec2* lend(const B2Vec2& v) {
    B2Vec2* p = B2Vec2::getFromPool();
    *p = v;
    return p;
  }
};

}  // namespace box2D::common::math
