/*
 * Holds up to three points of the difference between two shapes, B minus A, and reduces them to
 * the part nearest the origin, as the GJK distance method needs. readCache sets up the start;
 * solve2 or solve3 drops the points that do not help and gives the rest weights that add up to 1.
 * getSearchDirection then tells where to look for the next point. getClosestPoint and
 * getWitnessPoints use the weights, so with two or more points a solve must come first. Survivors
 * move to the front, because readers start at m_v1.
 */
#include "box2D/collision/B2Simplex.h"

#include <cmath>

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

void B2Simplex::readCache(const B2SimplexCache& cache, const B2DistanceProxy& proxyA, const B2Transform& transformA,
                          const B2DistanceProxy& proxyB, const B2Transform& transformB) {
  B2Settings::b2Assert(0 <= cache.count && cache.count <= 3);
  // Without useCache a count has nothing to load: start from the first vertices.
  m_count = cache.useCache ? cache.count : 0;
  if (m_count > 0) {
    for (int32_t i = 0; i < m_count; ++i) {
      B2SimplexVertex& v = vertex(i);
      v.indexA = cache.indexA[static_cast<size_t>(i)];
      v.indexB = cache.indexB[static_cast<size_t>(i)];
      v.wA = B2Math::mulX(transformA, proxyA.getVertex(v.indexA));
      v.wB = B2Math::mulX(transformB, proxyB.getVertex(v.indexB));
      v.w = B2Math::subtractVV(v.wB, v.wA);
      // Weights are not cached; a solve computes them from the positions under the present
      // transforms.
      v.a = 0.0;
    }
    if (m_count > 1) {
      const double metric1 = cache.metric;
      const double metric2 = getMetric();
      // The cached vertices are reused only while the simplex keeps roughly its size: with a
      // cached metric of 2, values from 1 to 4 pass, unless below MIN_VALUE. Otherwise the search
      // restarts from a single vertex.
      if (metric2 < 0.5 * metric1 || 2.0 * metric1 < metric2 || metric2 < B2Math::MIN_VALUE) m_count = 0;
    }
  }
  if (m_count == 0) {
    // No weight is needed here, since the readers take m_v1 as it is when m_count is 1.
    B2SimplexVertex& v = m_v1;
    v.indexA = 0;
    v.indexB = 0;
    v.wA = B2Math::mulX(transformA, proxyA.getVertex(0));
    v.wB = B2Math::mulX(transformB, proxyB.getVertex(0));
    v.w = B2Math::subtractVV(v.wB, v.wA);
    m_count = 1;
  }
}

void B2Simplex::writeCache(B2SimplexCache& cache) const {
  if (!cache.useCache) return;
  cache.metric = getMetric();
  cache.count = m_count;
  const B2SimplexVertex* vs[3] = {&m_v1, &m_v2, &m_v3};
  // Entries past m_count keep their old indices, so a reader of the cache must go by its count.
  for (int32_t i = 0; i < m_count && i < 3; ++i) {
    cache.indexA[static_cast<size_t>(i)] = vs[i]->indexA;
    cache.indexB[static_cast<size_t>(i)] = vs[i]->indexB;
  }
}

B2Vec2 B2Simplex::getSearchDirection() const {
  switch (m_count) {
    case 1:
      return m_v1.w.getNegative();
    case 2: {
      const B2Vec2 e12 = B2Math::subtractVV(m_v2.w, m_v1.w);
      const double sgn = B2Math::crossVV(e12, m_v1.w.getNegative());
      // The sign tells on which side of the segment the origin lies. For w1 (-1,1) and w2 (1,1),
      // e12 is (2,0) and sgn is -2, so crossVF gives (0,-2), which points down to the origin.
      if (sgn > 0.0) return B2Math::crossFV(1.0, e12);  // origin left of e12
      return B2Math::crossVF(e12, 1.0);
    }
    default:
      B2Settings::b2Assert(false);
      return B2Vec2();
  }
}

B2Vec2 B2Simplex::getClosestPoint() const {
  switch (m_count) {
    case 1:
      return m_v1.w;
    case 2:
      return B2Vec2(m_v1.a * m_v1.w.x + m_v2.a * m_v2.w.x, m_v1.a * m_v1.w.y + m_v2.a * m_v2.w.y);
    default:
      B2Settings::b2Assert(false);
      return B2Vec2();
  }
}

void B2Simplex::getWitnessPoints(B2Vec2& pA, B2Vec2& pB) const {
  switch (m_count) {
    case 1:
      pA = m_v1.wA;
      pB = m_v1.wB;
      return;
    case 2:
      pA.set(m_v1.a * m_v1.wA.x + m_v2.a * m_v2.wA.x, m_v1.a * m_v1.wA.y + m_v2.a * m_v2.wA.y);
      pB.set(m_v1.a * m_v1.wB.x + m_v2.a * m_v2.wB.x, m_v1.a * m_v1.wB.y + m_v2.a * m_v2.wB.y);
      return;
    case 3:
      pA.set(m_v1.a * m_v1.wA.x + m_v2.a * m_v2.wA.x + m_v3.a * m_v3.wA.x,
             m_v1.a * m_v1.wA.y + m_v2.a * m_v2.wA.y + m_v3.a * m_v3.wA.y);
      // With the origin inside the triangle the weighted sum of w is zero, and w is wB minus wA,
      // so both witness points coincide.
      pB = pA;
      return;
    default:
      B2Settings::b2Assert(false);
  }
}

double B2Simplex::getMetric() const {
  switch (m_count) {
    case 1:
      return 0.0;
    case 2:
      return B2Math::subtractVV(m_v1.w, m_v2.w).length();
    case 3:
      // This is twice the signed area: (0,0), (2,0) and (0,2) give 4. readCache restores the count
      // before it compares, so a length is not set against an area.
      return B2Math::crossVV(B2Math::subtractVV(m_v2.w, m_v1.w), B2Math::subtractVV(m_v3.w, m_v1.w));
    default:
      B2Settings::b2Assert(false);
      return 0.0;
  }
}

void B2Simplex::solve2() {
  const B2Vec2& w1 = m_v1.w;
  const B2Vec2& w2 = m_v2.w;
  const B2Vec2 e12 = B2Math::subtractVV(w2, w1);
  const double d12_2 = -(w1.x * e12.x + w1.y * e12.y);
  // Two equal points make e12 zero and end here, so the division below does not meet a zero sum.
  if (d12_2 <= 0.0) {  // region of w1
    m_v1.a = 1.0;
    m_count = 1;
    return;
  }
  const double d12_1 = w2.x * e12.x + w2.y * e12.y;
  if (d12_1 <= 0.0) {  // region of w2
    m_v2.a = 1.0;
    m_count = 1;
    m_v1.set(m_v2);
    return;
  }
  // The sum is the squared length of e12. For w1 (-1,2) and w2 (3,2), d12_1 is 12 and d12_2 is 4,
  // so the weights are 0.75 and 0.25 and the closest point is (0,2).
  const double inv_d12 = 1.0 / (d12_1 + d12_2);
  m_v1.a = d12_1 * inv_d12;
  m_v2.a = d12_2 * inv_d12;
  m_count = 2;
}

void B2Simplex::solve3() {
  const B2Vec2 w1 = m_v1.w;
  const B2Vec2 w2 = m_v2.w;
  const B2Vec2 w3 = m_v3.w;

  const B2Vec2 e12 = B2Math::subtractVV(w2, w1);
  const double d12_1 = B2Math::dot(w2, e12);
  const double d12_2 = -B2Math::dot(w1, e12);
  const B2Vec2 e13 = B2Math::subtractVV(w3, w1);
  const double d13_1 = B2Math::dot(w3, e13);
  const double d13_2 = -B2Math::dot(w1, e13);
  const B2Vec2 e23 = B2Math::subtractVV(w3, w2);
  const double d23_1 = B2Math::dot(w3, e23);
  const double d23_2 = -B2Math::dot(w2, e23);

  // n123 carries the winding; multiplying by it makes the d123 signs mean the same for either
  // vertex order, positive when the origin is on the inner side of the edge opposite that vertex.
  // A flat triangle gives 0, which still satisfies the edge tests below.
  const double n123 = B2Math::crossVV(e12, e13);
  const double d123_1 = n123 * B2Math::crossVV(w2, w3);
  const double d123_2 = n123 * B2Math::crossVV(w3, w1);
  const double d123_3 = n123 * B2Math::crossVV(w1, w2);

  if (d12_2 <= 0.0 && d13_2 <= 0.0) {  // vertex region of w1
    m_v1.a = 1.0;
    m_count = 1;
    return;
  }
  if (d12_1 > 0.0 && d12_2 > 0.0 && d123_3 <= 0.0) {  // edge w1 w2
    const double inv_d12 = 1.0 / (d12_1 + d12_2);
    m_v1.a = d12_1 * inv_d12;
    m_v2.a = d12_2 * inv_d12;
    m_count = 2;
    return;
  }
  if (d13_1 > 0.0 && d13_2 > 0.0 && d123_2 <= 0.0) {  // edge w1 w3
    const double inv_d13 = 1.0 / (d13_1 + d13_2);
    m_v1.a = d13_1 * inv_d13;
    m_v3.a = d13_2 * inv_d13;
    m_count = 2;
    // The second survivor has to stand in m_v2, because two-point readers do not look at m_v3.
    m_v2.set(m_v3);
    return;
  }
  if (d12_1 <= 0.0 && d23_2 <= 0.0) {  // vertex region of w2
    m_v2.a = 1.0;
    m_count = 1;
    m_v1.set(m_v2);
    return;
  }
  if (d13_1 <= 0.0 && d23_1 <= 0.0) {  // vertex region of w3
    m_v3.a = 1.0;
    m_count = 1;
    m_v1.set(m_v3);
    return;
  }
  if (d23_1 > 0.0 && d23_2 > 0.0 && d123_1 <= 0.0) {  // edge w2 w3, held as (w3, w2)
    const double inv_d23 = 1.0 / (d23_1 + d23_2);
    m_v2.a = d23_1 * inv_d23;
    m_v3.a = d23_2 * inv_d23;
    m_count = 2;
    // One copy is enough since m_v2 is already in place; the reversed order does not matter to
    // getSearchDirection, which picks its side by sign.
    m_v1.set(m_v3);
    return;
  }
  // The origin lies inside the triangle.
  const double inv_d123 = 1.0 / (d123_1 + d123_2 + d123_3);
  // For (-1,-1), (2,-1) and (-1,2), n123 is 9 and each product is 27, so each weight is 27/81, one
  // third.
  m_v1.a = d123_1 * inv_d123;
  m_v2.a = d123_2 * inv_d123;
  m_v3.a = d123_3 * inv_d123;
  m_count = 3;
}

}  // namespace box2D::collision

namespace box2D::collision {

core::Class& B2Simplex::staticClass() {
  static core::Class c{"box2D.collision.B2Simplex"};
  return c;
}

void B2Simplex::registerClass() {
  using common::ByName;
  using D = core::Dynamic;
  using A = core::Args;
  using H = common::ValueRef<B2Simplex>;
  core::ClassBuilder<H> b(staticClass());
  b.constructor([](A) -> core::Ref<core::Object> { return core::make<H>(); });
  ByName::member(b, "m_v1", &B2Simplex::m_v1);
  ByName::member(b, "m_v2", &B2Simplex::m_v2);
  ByName::member(b, "m_v3", &B2Simplex::m_v3);
  ByName::member(b, "m_count", &B2Simplex::m_count);
  b.dynamicMethod("readCache", [](H& h, A a) {
     // Arguments are fetched one per statement because C++ leaves the evaluation order within a
     // call open; this way they are converted from first to last.
     const auto& cache = ByName::value<B2SimplexCache>(a, 0);
     const auto& proxyA = ByName::value<B2DistanceProxy>(a, 1);
     const auto& xfA = ByName::value<B2Transform>(a, 2);
     const auto& proxyB = ByName::value<B2DistanceProxy>(a, 3);
     h->readCache(cache, proxyA, xfA, proxyB, ByName::value<B2Transform>(a, 4));
     return D();
   })
      .dynamicMethod("writeCache", [](H& h, A a) {
        h->writeCache(ByName::value<B2SimplexCache>(a, 0));
        return D();
      })
      .dynamicMethod("getSearchDirection", [](H& h, A) { return ByName::wrap(h->getSearchDirection()); })
      .dynamicMethod("getClosestPoint", [](H& h, A) { return ByName::wrap(h->getClosestPoint()); })
      .dynamicMethod("getWitnessPoints", [](H& h, A a) {
        auto& pA = ByName::value<B2Vec2>(a, 0);
        // The results are written into the two vectors passed in, so these must be distinct
        // objects.
        h->getWitnessPoints(pA, ByName::value<B2Vec2>(a, 1));
        return D();
      })
      .dynamicMethod("getMetric", [](H& h, A) { return D(h->getMetric()); })
      .dynamicMethod("solve2", [](H& h, A) {
        h->solve2();
        return D();
      })
      .dynamicMethod("solve3", [](H& h, A) {
        h->solve3();
        return D();
      });
}

}  // namespace box2D::collision
