/*
 * Measures how far apart two shapes are along one direction while their transforms change.
 * initialize picks the direction from a cached simplex: the line between two vertices, or the
 * normal of an edge of A or B. evaluate keeps it fixed, in the world or in the edge's body, and
 * looks for the vertices that reach furthest towards the other shape. initialize must come first,
 * and the proxies must outlive the later evaluate calls, since only their addresses are kept.
 */
#include "box2D/collision/B2SeparationFunction.h"

#include "box2D/collision/B2DistanceProxy.h"
#include "box2D/collision/B2SimplexCache.h"
#include "box2D/common/B2Settings.h"
#include "box2D/common/ByName.h"
#include "box2D/common/math/B2Math.h"

namespace box2D::collision {

using common::B2Settings;
using common::math::B2Math;
using common::math::B2Transform;
using common::math::B2Vec2;

void B2SeparationFunction::initialize(const B2SimplexCache& cache, const B2DistanceProxy& proxyA,
                                      const B2Transform& transformA, const B2DistanceProxy& proxyB,
                                      const B2Transform& transformB) {
  m_proxyA = &proxyA;
  m_proxyB = &proxyB;
  const int32_t count = cache.count;
  // A count of 3 is what B2Simplex reports when the origin lies inside its triangle; the shapes
  // then overlap and no separating direction exists.
  B2Settings::b2Assert(0 < count && count < 3);

  if (count == 1) {
    m_type = e_points;
    const B2Vec2 pA = B2Math::mulX(transformA, proxyA.getVertex(cache.indexA[0]));
    const B2Vec2 pB = B2Math::mulX(transformB, proxyB.getVertex(cache.indexB[0]));
    // This axis is a world direction from A to B, unlike the face cases, whose axis is local to
    // one body and turns with it.
    m_axis = B2Math::subtractVV(pB, pA);
    m_axis.normalize();
  } else if (cache.indexB[0] == cache.indexB[1]) {
    // Two points on A and one on B: a face of A.
    m_type = e_faceA;
    const B2Vec2& localPointA1 = proxyA.getVertex(cache.indexA[0]);
    const B2Vec2& localPointA2 = proxyA.getVertex(cache.indexA[1]);
    const B2Vec2& localPointB = proxyB.getVertex(cache.indexB[0]);
    m_localPoint.set(0.5 * (localPointA1.x + localPointA2.x), 0.5 * (localPointA1.y + localPointA2.y));
    // crossVF turns the edge a quarter clockwise: an edge from (0,0) to (2,0) gives (0,-2),
    // normalised to (0,-1).
    m_axis = B2Math::crossVF(B2Math::subtractVV(localPointA2, localPointA1), 1.0);
    m_axis.normalize();
    const B2Vec2 normal = B2Math::mulMV(transformA.R, m_axis);
    const B2Vec2 pointA = B2Math::mulX(transformA, m_localPoint);
    const B2Vec2 pointB = B2Math::mulX(transformB, localPointB);
    // The turned edge may point away from B. With the edge's middle at (1,0) and B's point at
    // (1,3) the product is -3, so the axis flips to (0,1).
    if ((pointB.x - pointA.x) * normal.x + (pointB.y - pointA.y) * normal.y < 0.0) m_axis.negativeSelf();
  } else {
    // Two points on B (and one or two on A): a face of B.
    m_type = e_faceB;
    const B2Vec2& localPointB1 = proxyB.getVertex(cache.indexB[0]);
    const B2Vec2& localPointB2 = proxyB.getVertex(cache.indexB[1]);
    const B2Vec2& localPointA = proxyA.getVertex(cache.indexA[0]);
    m_localPoint.set(0.5 * (localPointB1.x + localPointB2.x), 0.5 * (localPointB1.y + localPointB2.y));
    m_axis = B2Math::crossVF(B2Math::subtractVV(localPointB2, localPointB1), 1.0);
    m_axis.normalize();
    const B2Vec2 normal = B2Math::mulMV(transformB.R, m_axis);
    const B2Vec2 pointB = B2Math::mulX(transformB, m_localPoint);
    const B2Vec2 pointA = B2Math::mulX(transformA, localPointA);
    // The face belongs to B here, so the normal has to point from B to A; evaluate relies on this
    // for its sign.
    if ((pointA.x - pointB.x) * normal.x + (pointA.y - pointB.y) * normal.y < 0.0) m_axis.negativeSelf();
  }
}

double B2SeparationFunction::evaluate(const B2Transform& transformA, const B2Transform& transformB) const {
  B2Settings::b2Assert(m_proxyA != nullptr && m_proxyB != nullptr);
  switch (m_type) {
    case e_points: {
      // The transposed rotation takes the world axis into each body's frame, where the vertices
      // are stored. A is searched along the axis and B against it, which finds the vertices facing
      // each other.
      const B2Vec2 axisA = B2Math::mulTMV(transformA.R, m_axis);
      const B2Vec2 axisB = B2Math::mulTMV(transformB.R, m_axis.getNegative());
      const B2Vec2 pA = B2Math::mulX(transformA, m_proxyA->getSupportVertex(axisA));
      const B2Vec2 pB = B2Math::mulX(transformB, m_proxyB->getSupportVertex(axisB));
      return (pB.x - pA.x) * m_axis.x + (pB.y - pA.y) * m_axis.y;
    }
    case e_faceA: {
      const B2Vec2 normal = B2Math::mulMV(transformA.R, m_axis);
      const B2Vec2 pA = B2Math::mulX(transformA, m_localPoint);
      const B2Vec2 axisB = B2Math::mulTMV(transformB.R, normal.getNegative());
      const B2Vec2 pB = B2Math::mulX(transformB, m_proxyB->getSupportVertex(axisB));
      // Positive means a gap and negative an overlap: with normal (0,1) and pA (1,0), a pB of
      // (1,3) gives 3 and one of (1,-1) gives -1.
      return (pB.x - pA.x) * normal.x + (pB.y - pA.y) * normal.y;
    }
    case e_faceB: {
      const B2Vec2 normal = B2Math::mulMV(transformB.R, m_axis);
      const B2Vec2 pB = B2Math::mulX(transformB, m_localPoint);
      const B2Vec2 axisA = B2Math::mulTMV(transformA.R, normal.getNegative());
      const B2Vec2 pA = B2Math::mulX(transformA, m_proxyA->getSupportVertex(axisA));
      return (pA.x - pB.x) * normal.x + (pA.y - pB.y) * normal.y;
    }
    default:
      B2Settings::b2Assert(false);
      return 0.0;
  }
}

}  // namespace box2D::collision

namespace box2D::collision {

core::Class& B2SeparationFunction::staticClass() {
  static core::Class c{"box2D.collision.B2SeparationFunction"};
  return c;
}

void B2SeparationFunction::registerClass() {
  using common::ByName;
  using D = core::Dynamic;
  using A = core::Args;
  using H = common::ValueRef<B2SeparationFunction>;
  core::ClassBuilder<H> b(staticClass());
  b.constructor([](A) -> core::Ref<core::Object> { return core::make<H>(); });
  ByName::member(b, "m_type", &B2SeparationFunction::m_type);
  ByName::member(b, "m_localPoint", &B2SeparationFunction::m_localPoint);
  ByName::member(b, "m_axis", &B2SeparationFunction::m_axis);
  // These getters read the kept references and not the raw pointers, so they show proxies that
  // were passed in by name.
  b.computed("m_proxyA", [](const H& h) { return D(h->keepProxyA); })
      .computed("m_proxyB", [](const H& h) { return D(h->keepProxyB); })
      .staticValue("e_points", [] { return D(e_points); })
      .staticValue("e_faceA", [] { return D(e_faceA); })
      .staticValue("e_faceB", [] { return D(e_faceB); })
      .dynamicMethod("initialize", [](H& h, A a) {
        const auto& cache = ByName::value<B2SimplexCache>(a, 0);
        const auto& proxyA = ByName::value<B2DistanceProxy>(a, 1);
        const auto& xfA = ByName::value<B2Transform>(a, 2);
        const auto& proxyB = ByName::value<B2DistanceProxy>(a, 3);
        h->initialize(cache, proxyA, xfA, proxyB, ByName::value<B2Transform>(a, 4));
        // The raw pointers already hold the new addresses here, so releasing the previous proxies
        // leaves neither of them dangling.
        h->keepProxyA = core::arg(a, 1).asRef<core::Object>();
        h->keepProxyB = core::arg(a, 3).asRef<core::Object>();
        return D();
      })
      .dynamicMethod("evaluate", [](H& h, A a) {
        const auto& xfA = ByName::value<B2Transform>(a, 0);
        return D(h->evaluate(xfA, ByName::value<B2Transform>(a, 1)));
      });
}

}  // namespace box2D::collision
