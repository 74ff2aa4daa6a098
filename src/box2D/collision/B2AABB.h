// The axis-aligned bounding box of the physics: shapes compute theirs into it, the tree
// and broad phase store fat boxes in it. A plain value owning its two corners.
#pragma once

#include <cmath>
#include <limits>

#include "box2D/common/math/B2Vec2.h"

namespace core {
class Class;
}

namespace box2D::collision {

class B2RayCastInput;
class B2RayCastOutput;

class B2AABB {
 public:
  // Reflection: the class registered under the dotted name (values reach scripts through ValueRef).
  static core::Class& staticClass();
  static void registerClass();

  common::math::B2Vec2 lowerBound;
  common::math::B2Vec2 upperBound;

  B2AABB() = default;
  B2AABB(const common::math::B2Vec2& lower, const common::math::B2Vec2& upper)
      : lowerBound(lower), upperBound(upper) {}

  bool isValid() const {
    return upperBound.x - lowerBound.x >= 0.0 && upperBound.y - lowerBound.y >= 0.0 && lowerBound.isValid() &&
           upperBound.isValid();
  }
  common::math::B2Vec2 getCenter() const {
    return common::math::B2Vec2((lowerBound.x + upperBound.x) * 0.5, (lowerBound.y + upperBound.y) * 0.5);
  }
  common::math::B2Vec2 getExtents() const {
    return common::math::B2Vec2((upperBound.x - lowerBound.x) * 0.5, (upperBound.y - lowerBound.y) * 0.5);
  }
  // Equal edges count as contained.
  bool contains(const B2AABB& other) const {
    return lowerBound.x <= other.lowerBound.x && lowerBound.y <= other.lowerBound.y &&
           other.upperBound.x <= upperBound.x && other.upperBound.y <= upperBound.y;
  }
  // Boxes that only touch overlap.
  bool testOverlap(const B2AABB& other) const {
    if (other.lowerBound.x - upperBound.x > 0.0) return false;
    if (other.lowerBound.y - upperBound.y > 0.0) return false;
    if (lowerBound.y - other.upperBound.y > 0.0) return false;
    if (lowerBound.x - other.upperBound.x > 0.0) return false;
    return true;
  }
  // This box becomes the union of the two (either may be this box); NaN propagates.
  void combine(const B2AABB& aabb1, const B2AABB& aabb2) {
    const double lx = nanMin(aabb1.lowerBound.x, aabb2.lowerBound.x);
    const double ly = nanMin(aabb1.lowerBound.y, aabb2.lowerBound.y);
    const double ux = nanMax(aabb1.upperBound.x, aabb2.upperBound.x);
    const double uy = nanMax(aabb1.upperBound.y, aabb2.upperBound.y);
    lowerBound.set(lx, ly);
    upperBound.set(ux, uy);
  }
  void reset() {
    lowerBound.setZero();
    upperBound.setZero();
  }
  void setTo(const B2AABB& other) { *this = other; }
  // Slab test of the segment's line against the box; tests no fraction range.
  bool rayCast(B2RayCastOutput& output, const B2RayCastInput& input) const;

  // Minimum and maximum that give NaN when either operand is NaN.
  static double nanMin(double a, double b) {
    if (std::isnan(a) || std::isnan(b)) return std::numeric_limits<double>::quiet_NaN();
    return a < b ? a : b;
  }
  static double nanMax(double a, double b) {
    if (std::isnan(a) || std::isnan(b)) return std::numeric_limits<double>::quiet_NaN();
    return a > b ? a : b;
  }
};

}  // namespace box2D::collision
