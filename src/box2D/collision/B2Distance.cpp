/*
 * Runs GJK on the difference B - A. Starting from the simplex rebuilt out of the cache, each pass
 * reduces it to the part nearest the origin, then asks both proxies for a support vertex further
 * towards the origin. The loop ends when three vertices enclose the origin, a support pair repeats
 * or the iteration limit is reached. Points and distance are then read from the simplex, and the
 * radii are applied last, to the output only.
 */
#include "box2D/collision/B2Distance.h"

#include "box2D/collision/B2DistanceInput.h"
#include "box2D/collision/B2DistanceOutput.h"
#include "box2D/collision/B2DistanceProxy.h"
#include "box2D/collision/B2SimplexCache.h"
#include "box2D/common/B2Settings.h"
#include "box2D/common/ByName.h"
#include "box2D/common/math/B2Math.h"
#include "core/Dynamic.h"

namespace box2D::collision {

using common::B2Settings;
using common::math::B2Math;
using common::math::B2Transform;
using common::math::B2Vec2;

int32_t B2Distance::b2_gjkCalls = 0;
int32_t B2Distance::b2_gjkIters = 0;
int32_t B2Distance::b2_gjkMaxIters = 0;
B2Simplex B2Distance::s_simplex;
std::array<int32_t, 3> B2Distance::s_saveA{};
std::array<int32_t, 3> B2Distance::s_saveB{};

void B2Distance::distance(B2DistanceOutput& output, B2SimplexCache& cache, const B2DistanceInput& input) {
  common::bumpCounter(b2_gjkCalls);
  B2Settings::b2Assert(input.proxyA != nullptr && input.proxyB != nullptr && input.transformA != nullptr &&
                       input.transformB != nullptr);
  const B2DistanceProxy& proxyA = *input.proxyA;
  const B2DistanceProxy& proxyB = *input.proxyB;
  const B2Transform& transformA = *input.transformA;
  const B2Transform& transformB = *input.transformB;

  B2Simplex& simplex = s_simplex;
  simplex.readCache(cache, proxyA, transformA, proxyB, transformB);

  constexpr int32_t k_maxIters = 20;
  int32_t iter = 0;
  for (;;) {
    // Saved before solving, because solve2 and solve3 may drop vertices; a repeat must be judged
    // against the simplex as it entered this pass.
    const int32_t saveCount = simplex.m_count;
    for (int32_t i = 0; i < saveCount; ++i) {
      s_saveA[static_cast<size_t>(i)] = simplex.vertex(i).indexA;
      s_saveB[static_cast<size_t>(i)] = simplex.vertex(i).indexB;
    }
    switch (simplex.m_count) {
      case 1:
        break;
      case 2:
        simplex.solve2();
        break;
      case 3:
        simplex.solve3();
        break;
      // A count of 0 ends here too, so readCache has to leave at least one vertex.
      default:
        B2Settings::b2Assert(false);
    }
    if (simplex.m_count == 3) break;  // the origin is enclosed

    const B2Vec2 d = simplex.getSearchDirection();
    // The slot just past the vertices in use, index 1 or 2 here. It is filled in place but counts
    // only after the duplicate test, so a repeated pair never joins the simplex.
    B2SimplexVertex& vertex = simplex.vertex(simplex.m_count);
    // Since w = wB - wA, going furthest along d takes B's vertex furthest along d and A's furthest
    // against it: for d = (1, 0), B's rightmost and A's leftmost. The transposed rotation brings d
    // into each proxy's local frame, where getSupport works.
    const B2Vec2 dA = B2Math::mulTMV(transformA.R, d.getNegative());
    vertex.indexA = core::truncToInt(proxyA.getSupport(dA));
    vertex.wA = B2Math::mulX(transformA, proxyA.getVertex(vertex.indexA));
    const B2Vec2 dB = B2Math::mulTMV(transformB.R, d);
    vertex.indexB = core::truncToInt(proxyB.getSupport(dB));
    vertex.wB = B2Math::mulX(transformB, proxyB.getVertex(vertex.indexB));
    vertex.w = B2Math::subtractVV(vertex.wB, vertex.wA);

    ++iter;
    common::bumpCounter(b2_gjkIters);

    bool duplicate = false;
    for (int32_t i = 0; i < saveCount; ++i) {
      // Both indices must match; the same vertex of A paired with another vertex of B is still
      // progress.
      if (vertex.indexA == s_saveA[static_cast<size_t>(i)] && vertex.indexB == s_saveB[static_cast<size_t>(i)]) {
        duplicate = true;
        break;
      }
    }
    if (duplicate) break;  // the support points repeat: no progress
    ++simplex.m_count;
    if (iter >= k_maxIters) break;
  }
  b2_gjkMaxIters = core::truncToInt(B2Math::max(b2_gjkMaxIters, iter));

  simplex.getWitnessPoints(output.pointA, output.pointB);
  output.distance = B2Math::subtractVV(output.pointA, output.pointB).length();
  output.iterations = iter;
  // Stored before the radius correction, which does not touch the simplex.
  simplex.writeCache(cache);

  if (input.useRadii) {
    const double rA = proxyA.m_radius;
    const double rB = proxyB.m_radius;
    if (output.distance > rA + rB && output.distance > B2Math::MIN_VALUE) {
      // Apart: move the points onto the surfaces.
      output.distance -= rA + rB;
      // Taken from A to B before either point moves. With radii 0.5 and 0.25 and points (0, 0) and
      // (2, 0), the distance becomes 1.25 and the points (0.5, 0) and (1.75, 0).
      B2Vec2 normal = B2Math::subtractVV(output.pointB, output.pointA);
      normal.normalize();
      output.pointA.x += rA * normal.x;
      output.pointA.y += rA * normal.y;
      output.pointB.x -= rB * normal.x;
      output.pointB.y -= rB * normal.y;
    } else {
      // Touching or overlapping: both points at the midpoint.
      const B2Vec2 p(0.5 * (output.pointA.x + output.pointB.x), 0.5 * (output.pointA.y + output.pointB.y));
      // A distance equal to the sum of the radii also comes here. The midpoint is that of the
      // uncorrected points: 0.6 apart with radii 0.5 and 0.25, both move 0.3 inwards.
      output.pointA = p;
      output.pointB = p;
      output.distance = 0.0;
    }
  }
}

}  // namespace box2D::collision

namespace box2D::collision {

core::Class& B2Distance::staticClass() {
  static core::Class c{"box2D.collision.B2Distance"};
  return c;
}

void B2Distance::registerClass() {
  using common::ByName;
  using D = core::Dynamic;
  using A = core::Args;
  core::ClassBuilder<core::Object>(staticClass())
      .staticField("b2_gjkCalls", &b2_gjkCalls)
      .staticField("b2_gjkIters", &b2_gjkIters)
      .staticField("b2_gjkMaxIters", &b2_gjkMaxIters)
      .staticFunction("distance", [](A a) {
        // Bound by reference: the function returns an empty value, and its results come back
        // through the first two arguments.
        auto& output = ByName::value<B2DistanceOutput>(a, 0);
        auto& cache = ByName::value<B2SimplexCache>(a, 1);
        distance(output, cache, ByName::value<B2DistanceInput>(a, 2));
        return D();
      });
}

}  // namespace box2D::collision
