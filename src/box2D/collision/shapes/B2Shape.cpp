/*
 * Supplies the neutral answers a shape gives when its class overrides nothing, the overlap test
 * that works for two shapes of differing kinds, and the by-name registration. The overlap test
 * reduces both shapes to distance proxies, runs the distance routine on them and compares the
 * resulting gap with a tiny threshold. The registered wrappers unpack their arguments through
 * ByName, then call the virtual methods, so a derived object answers with its own override.
 */
#include "box2D/collision/shapes/B2Shape.h"

#include "box2D/collision/B2AABB.h"
#include "box2D/collision/B2Distance.h"
#include "box2D/collision/B2DistanceInput.h"
#include "box2D/collision/B2DistanceOutput.h"
#include "box2D/collision/B2DistanceProxy.h"
#include "box2D/collision/B2RayCastInput.h"
#include "box2D/collision/B2RayCastOutput.h"
#include "box2D/collision/B2SimplexCache.h"
#include "box2D/collision/shapes/B2MassData.h"
#include "box2D/common/ByName.h"
#include "box2D/common/math/B2Math.h"

namespace box2D::collision::shapes {

using common::math::B2Transform;
using common::math::B2Vec2;

core::Ref<B2Shape> B2Shape::copy() const { return nullptr; }

// The type is left alone, so a shape keeps its own kind whatever it is given.
void B2Shape::set(const B2Shape& other) { m_radius = other.m_radius; }

bool B2Shape::testPoint(const B2Transform&, const B2Vec2&) const { return false; }

bool B2Shape::rayCast(B2RayCastOutput&, const B2RayCastInput&, const B2Transform&) const { return false; }

// Leaves the box untouched: a caller that reads it afterwards sees the values it held before the
// call.
void B2Shape::computeAABB(B2AABB&, const B2Transform&) const {}

void B2Shape::computeMass(B2MassData&, double) const {}

// Reports no area and does not write c, so the centroid means nothing when the result is 0.
double B2Shape::computeSubmergedArea(const B2Vec2&, double, const B2Transform&, B2Vec2&) const { return 0.0; }

namespace {
// Scratch of the overlap test, made once; the proxies let go of their shapes after each call.
struct OverlapScratch {
  B2DistanceInput distanceInput;
  B2DistanceProxy proxyA;
  B2DistanceProxy proxyB;
  B2SimplexCache simplexCache;
  B2DistanceOutput distanceOutput;
};
}  // namespace

bool B2Shape::testOverlap(const B2Shape& shape1, const B2Transform& transform1, const B2Shape& shape2,
                          const B2Transform& transform2) {
  static OverlapScratch s;
  // Its destructor runs on every way out, the early return and a thrown exception included. The
  // scratch outlives the call while the transforms belong to the caller, so keeping their
  // addresses would leave dangling pointers.
  struct Release {
    OverlapScratch& s;
    ~Release() {
      s.proxyA.clear();
      s.proxyB.clear();
      s.distanceInput.transformA = nullptr;
      s.distanceInput.transformB = nullptr;
    }
  } release{s};
  s.distanceInput.proxyA = &s.proxyA;
  s.distanceInput.proxyB = &s.proxyB;
  s.distanceInput.useRadii = true;
  s.proxyA.set(shape1);
  s.proxyB.set(shape2);
  // A polygon that was never set has no points and touches nothing.
  if (s.proxyA.getVertexCount() < 1 || s.proxyB.getVertexCount() < 1) return false;
  s.distanceInput.transformA = &transform1;
  s.distanceInput.transformB = &transform2;
  // The cache still holds the simplex of the previous pair; a count of 0 makes the distance
  // routine start afresh instead of from vertex indices of other shapes.
  s.simplexCache.count = 0;
  B2Distance::distance(s.distanceOutput, s.simplexCache, s.distanceInput);
  return s.distanceOutput.distance < 10.0 * common::math::B2Math::MIN_VALUE;
}

DD_DEFINE_CLASS(B2Shape, "box2D.collision.shapes.B2Shape")

void B2Shape::registerClass() {
  using common::ByName;
  using D = core::Dynamic;
  using A = core::Args;
  core::ClassBuilder<B2Shape>(staticClass())
      .constructor([](A) -> core::Ref<core::Object> { return core::make<B2Shape>(); })
      .field("m_type", &B2Shape::m_type)
      .field("m_radius", &B2Shape::m_radius)
      .staticValue("e_unknownShape", [] { return D(e_unknownShape); })
      .staticValue("e_circleShape", [] { return D(e_circleShape); })
      .staticValue("e_polygonShape", [] { return D(e_polygonShape); })
      .staticValue("e_edgeShape", [] { return D(e_edgeShape); })
      .staticValue("e_shapeTypeCount", [] { return D(e_shapeTypeCount); })
      .staticValue("e_hitCollide", [] { return D(e_hitCollide); })
      .staticValue("e_missCollide", [] { return D(e_missCollide); })
      .staticValue("e_startsInsideCollide", [] { return D(e_startsInsideCollide); })
      .method("getType", &B2Shape::getType)
      .dynamicMethod("copy", [](B2Shape& s, A) { return D(s.copy()); })
      .dynamicMethod("set", [](B2Shape& s, A a) {
        s.set(ByName::object<B2Shape>(a, 0));
        return D();
      })
      .dynamicMethod("testPoint", [](B2Shape& s, A a) {
        return D(s.testPoint(ByName::value<B2Transform>(a, 0), ByName::value<B2Vec2>(a, 1)));
      })
      .dynamicMethod("rayCast", [](B2Shape& s, A a) {
        // A reference into the caller's handle, not a copy, so what the cast writes is visible to
        // the script afterwards.
        auto& output = ByName::value<B2RayCastOutput>(a, 0);
        return D(s.rayCast(output, ByName::value<B2RayCastInput>(a, 1), ByName::value<B2Transform>(a, 2)));
      })
      .dynamicMethod("computeAABB", [](B2Shape& s, A a) {
        auto& aabb = ByName::value<B2AABB>(a, 0);
        s.computeAABB(aabb, ByName::value<B2Transform>(a, 1));
        return D();
      })
      .dynamicMethod("computeMass", [](B2Shape& s, A a) {
        s.computeMass(ByName::value<B2MassData>(a, 0), ByName::num(a, 1));
        return D();
      })
      .dynamicMethod("computeSubmergedArea", [](B2Shape& s, A a) {
        const B2Vec2& normal = ByName::value<B2Vec2>(a, 0);
        const B2Transform& xf = ByName::value<B2Transform>(a, 2);
        // Bound by reference for the same reason: the centroid is the second result, beside the
        // returned area.
        B2Vec2& c = ByName::value<B2Vec2>(a, 3);
        return D(s.computeSubmergedArea(normal, ByName::num(a, 1), xf, c));
      })
      .staticFunction("testOverlap", [](A a) {
        const auto& shape1 = ByName::object<B2Shape>(a, 0);
        const auto& xf1 = ByName::value<B2Transform>(a, 1);
        const auto& shape2 = ByName::object<B2Shape>(a, 2);
        return D(testOverlap(shape1, xf1, shape2, ByName::value<B2Transform>(a, 3)));
      });
}

}  // namespace box2D::collision::shapes
