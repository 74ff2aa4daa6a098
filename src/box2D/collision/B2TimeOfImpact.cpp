/*
 * Finds how far two proxies can advance along their sweeps before their separation falls to a
 * small target. Each outer pass places both at alpha, measures their distance, builds a separation
 * function from the cache that query filled, and advances alpha to a root found by a bounded inner
 * search. The working objects are one static scratch shared by all calls, so a solve must finish
 * before another begins.
 */
#include "box2D/collision/B2TimeOfImpact.h"

#include <cmath>

#include "box2D/collision/B2Distance.h"
#include "box2D/collision/B2DistanceInput.h"
#include "box2D/collision/B2DistanceOutput.h"
#include "box2D/collision/B2SeparationFunction.h"
#include "box2D/collision/B2SimplexCache.h"
#include "box2D/collision/B2TOIInput.h"
#include "box2D/common/B2Settings.h"
#include "box2D/common/ByName.h"
#include "box2D/common/math/B2Math.h"
#include "core/Dynamic.h"

namespace box2D::collision {

using common::B2Settings;
using common::math::B2Math;
using common::math::B2Transform;

int32_t B2TimeOfImpact::b2_toiCalls = 0;
int32_t B2TimeOfImpact::b2_toiIters = 0;
int32_t B2TimeOfImpact::b2_toiMaxIters = 0;
int32_t B2TimeOfImpact::b2_toiRootIters = 0;
int32_t B2TimeOfImpact::b2_toiMaxRootIters = 0;

namespace {

// Working objects of a solve, made once.
struct Scratch {
  // Lets each distance query restart from the simplex of the pass before. A solve resets only the
  // count, not this flag.
  Scratch() { cache.useCache = true; }
  B2SimplexCache cache;
  B2DistanceInput distanceInput;
  B2Transform xfA;
  B2Transform xfB;
  B2SeparationFunction fcn;
  B2DistanceOutput distanceOutput;
};
Scratch& scratch() {
  static Scratch s;
  return s;
}
}  // namespace

double B2TimeOfImpact::timeOfImpact(const B2TOIInput& input) {
  common::bumpCounter(b2_toiCalls);
  const B2DistanceProxy& proxyA = input.proxyA;
  const B2DistanceProxy& proxyB = input.proxyB;
  const auto& sweepA = input.sweepA;
  const auto& sweepB = input.sweepB;
  // One alpha drives both sweeps, so it means the same instant for both only if they start at the
  // same t0.
  B2Settings::b2Assert(sweepA.t0 == sweepB.t0);
  B2Settings::b2Assert(1.0 - sweepA.t0 > B2Math::MIN_VALUE);

  const double radius = proxyA.m_radius + proxyB.m_radius;
  const double tolerance = input.tolerance;

  Scratch& s = scratch();
  // The scratch refers to the input's proxies only during the solve.
  struct Release {
    Scratch& s;
    // Runs on every way out, including an exception, so the static scratch keeps no pointer to an
    // input that may be gone. The transform pointers can stay because they point into the scratch
    // itself.
    ~Release() {
      s.distanceInput.proxyA = s.distanceInput.proxyB = nullptr;
      s.fcn.m_proxyA = s.fcn.m_proxyB = nullptr;
    }
  } release{s};
  // Drops the simplex of the previous solve, whose indices belong to other proxies. Within this
  // solve the cache carries over from pass to pass.
  s.cache.count = 0;
  s.distanceInput.useRadii = false;

  double alpha = 0.0;
  int32_t iter = 0;
  double target = 0.0;
  constexpr int32_t k_maxIterations = 1000;
  for (;;) {
    sweepA.getTransform(s.xfA, alpha);
    sweepB.getTransform(s.xfB, alpha);
    s.distanceInput.proxyA = &proxyA;
    s.distanceInput.proxyB = &proxyB;
    s.distanceInput.transformA = &s.xfA;
    s.distanceInput.transformB = &s.xfB;
    B2Distance::distance(s.distanceOutput, s.cache, s.distanceInput);
    if (s.distanceOutput.distance <= 0.0) {
      alpha = 1.0;
      break;
    }
    // Has to follow the distance call, because it is built from the cache that call has just
    // filled.
    s.fcn.initialize(s.cache, proxyA, s.xfA, proxyB, s.xfB);
    const double separation = s.fcn.evaluate(s.xfA, s.xfB);
    if (separation <= 0.0) {
      alpha = 1.0;
      break;
    }
    // With radius 0.02 and tolerance 0.0025, a separation of 1 gives max(0.0175, 0.015) = 0.0175,
    // and a separation of 0.01 gives max(0.0075, 0.0004) = 0.0075. The second term keeps the
    // target above zero for a positive radius.
    if (iter == 0) {
      // The target is fixed for the whole solve.
      if (separation > radius)
        target = B2Math::max(radius - tolerance, 0.75 * radius);
      else
        target = B2Math::max(separation - tolerance, 0.02 * radius);
    }
    // With those numbers, a first separation of 0.001 has target 0.0004; the gap of 0.0006 is
    // below 0.00125, so the result is 1. On a later pass the alpha reached so far is returned.
    if (separation - target < 0.5 * tolerance) {
      if (iter == 0) alpha = 1.0;
      break;
    }

    // Root of separation(x) = target in [alpha, 1], bisection and secant steps in turn.
    double newAlpha = alpha;
    {
      // For a positive tolerance f1 stays above the target and f2 below it, so the root remains
      // between x1 and x2 and the secant's divisor is not 0.
      double x1 = alpha;
      double x2 = 1.0;
      double f1 = separation;
      sweepA.getTransform(s.xfA, x2);
      sweepB.getTransform(s.xfB, x2);
      double f2 = s.fcn.evaluate(s.xfA, s.xfB);
      // The surrounding block is not a loop, so this break leaves the outer one and ends the
      // solve.
      if (f2 >= target) {  // still apart at the end of the step
        alpha = 1.0;
        break;
      }
      int32_t rootIterCount = 0;
      for (;;) {
        // For a separation falling evenly from 5 at 0 to 1 at 1 with target 4, bisection tries 0.5
        // and gets 3, which becomes the upper end; the secant step then gives 0 + (4 - 5) * 0.5 /
        // (3 - 5) = 0.25, the root.
        double x;
        if (rootIterCount & 1)
          x = x1 + (target - f1) * (x2 - x1) / (f2 - f1);
        else
          x = 0.5 * (x1 + x2);
        sweepA.getTransform(s.xfA, x);
        sweepB.getTransform(s.xfB, x);
        const double f = s.fcn.evaluate(s.xfA, s.xfB);
        if (B2Math::abs(f - target) < 0.025 * tolerance) {
          newAlpha = x;
          break;
        }
        if (f > target) {
          x1 = x;
          f1 = f;
        } else {
          x2 = x;
          f2 = f;
        }
        common::bumpCounter(b2_toiRootIters);
        ++rootIterCount;
        // Without convergence newAlpha still equals alpha, so the next outer pass starts from the
        // same position.
        if (rootIterCount == 50) break;
      }
      b2_toiMaxRootIters = core::truncToInt(B2Math::max(b2_toiMaxRootIters, rootIterCount));
    }
    if (newAlpha < alpha) break;
    alpha = newAlpha;
    common::bumpCounter(b2_toiIters);
    ++iter;
    if (iter == k_maxIterations) break;
  }
  b2_toiMaxIters = core::truncToInt(B2Math::max(b2_toiMaxIters, iter));
  return alpha;
}

}  // namespace box2D::collision

namespace box2D::collision {

core::Class& B2TimeOfImpact::staticClass() {
  static core::Class c{"box2D.collision.B2TimeOfImpact"};
  return c;
}

void B2TimeOfImpact::registerClass() {
  using common::ByName;
  using D = core::Dynamic;
  using A = core::Args;
  // Taking the field addresses creates the scratch at registration. Its entries show whatever the
  // latest solve left there.
  core::ClassBuilder<core::Object>(staticClass())
      .staticField("b2_toiCalls", &b2_toiCalls)
      .staticField("b2_toiIters", &b2_toiIters)
      .staticField("b2_toiMaxIters", &b2_toiMaxIters)
      .staticField("b2_toiRootIters", &b2_toiRootIters)
      .staticField("b2_toiMaxRootIters", &b2_toiMaxRootIters)
      .staticFunction("timeOfImpact", [](A a) { return D(timeOfImpact(ByName::value<B2TOIInput>(a, 0))); })
      // The plain values of the scratch; its distance input and separation function point at
      // the last call's proxies and stay unreachable.
      .staticValueField("s_cache", &scratch().cache)
      .staticValueField("s_distanceOutput", &scratch().distanceOutput)
      .staticValueField("s_xfA", &scratch().xfA)
      .staticValueField("s_xfB", &scratch().xfB);
}

}  // namespace box2D::collision
