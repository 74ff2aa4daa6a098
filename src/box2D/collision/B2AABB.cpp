/*
 * Casts a line against an axis-aligned box and makes the box usable by name. The cast narrows one
 * interval of fractions along the line from p1 to p2, axis by axis, and the box is hit as long as
 * the interval does not become empty. The named methods unpack their arguments by position and
 * forward to the same C++ methods.
 */
#include "box2D/collision/B2AABB.h"

#include "box2D/collision/B2RayCastInput.h"
#include "box2D/collision/B2RayCastOutput.h"
#include "box2D/common/ByName.h"
#include "box2D/common/math/B2Math.h"

namespace box2D::collision {

// The fraction is written only on a hit, but the normal may already have changed when this returns
// false. For p1 (-2, 0), p2 (2, 0) and a box from -1 to 1 on both axes, x gives t1 0.25 and t2
// 0.75, y is parallel and inside, and the result is fraction 0.25 with normal (-1, 0).
bool B2AABB::rayCast(B2RayCastOutput& output, const B2RayCastInput& input) const {
  using common::math::B2Math;
  double tmin = -B2Math::MAX_VALUE;
  double tmax = B2Math::MAX_VALUE;
  // The slab method, one axis after the other: x, then y.
  const double p[2] = {input.p1.x, input.p1.y};
  const double d[2] = {input.p2.x - input.p1.x, input.p2.y - input.p1.y};
  const double lo[2] = {lowerBound.x, lowerBound.y};
  const double hi[2] = {upperBound.x, upperBound.y};
  for (int axis = 0; axis < 2; ++axis) {
    // This comes before the division below, which a zero d would spoil.
    if (B2Math::abs(d[axis]) < B2Math::MIN_VALUE) {
      // Parallel to this slab.
      if (p[axis] < lo[axis] || p[axis] > hi[axis]) return false;
      continue;
    }
    const double inv = 1.0 / d[axis];
    double t1 = (lo[axis] - p[axis]) * inv;
    double t2 = (hi[axis] - p[axis]) * inv;
    double s = -1.0;
    // A line running towards smaller coordinates meets the upper edge first, so the two fractions
    // trade places and the normal points the positive way.
    if (t1 > t2) {
      const double t3 = t1;
      t1 = t2;
      t2 = t3;
      s = 1.0;
    }
    // The latest entry over both axes is where the line enters the box. The strict comparison
    // keeps the x normal when both axes are entered together, at a corner.
    if (t1 > tmin) {
      if (axis == 0)
        output.normal.set(s, 0.0);
      else
        output.normal.set(0.0, s);
      tmin = t1;
    }
    tmax = B2Math::min(tmax, t2);
    // The line leaves one slab before it enters the other, so it misses the box.
    if (tmin > tmax) return false;
  }
  output.fraction = tmin;
  return true;
}

namespace {
using common::ByName;
using D = core::Dynamic;
using A = core::Args;
}  // namespace

core::Class& B2AABB::staticClass() {
  static core::Class c{"box2D.collision.B2AABB"};
  return c;
}

void B2AABB::registerClass() {
  using H = common::ValueRef<B2AABB>;
  core::ClassBuilder<H> b(staticClass());
  b.constructor([](A) -> core::Ref<core::Object> { return core::make<H>(); });
  ByName::member(b, "lowerBound", &B2AABB::lowerBound);
  ByName::member(b, "upperBound", &B2AABB::upperBound);
  b.dynamicMethod("isValid", [](H& h, A) { return D(h->isValid()); })
      .dynamicMethod("getCenter", [](H& h, A) { return ByName::wrap(h->getCenter()); })
      .dynamicMethod("getExtents", [](H& h, A) { return ByName::wrap(h->getExtents()); })
      .dynamicMethod("contains", [](H& h, A a) { return D(h->contains(ByName::value<B2AABB>(a, 0))); })
      .dynamicMethod("testOverlap", [](H& h, A a) { return D(h->testOverlap(ByName::value<B2AABB>(a, 0))); })
      .dynamicMethod("combine", [](H& h, A a) {
        h->combine(ByName::value<B2AABB>(a, 0), ByName::value<B2AABB>(a, 1));
        return D();
      })
      .dynamicMethod("reset", [](H& h, A) {
        h->reset();
        return D();
      })
      .dynamicMethod("setTo", [](H& h, A a) {
        h->setTo(ByName::value<B2AABB>(a, 0));
        return D();
      })
      .dynamicMethod("rayCast", [](H& h, A a) {
        // Bound by reference, so the normal and fraction land in the caller's value and not in a
        // local copy.
        auto& output = ByName::value<B2RayCastOutput>(a, 0);
        return D(h->rayCast(output, ByName::value<B2RayCastInput>(a, 1)));
      });
}

}  // namespace box2D::collision
