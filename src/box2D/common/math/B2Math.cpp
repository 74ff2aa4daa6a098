/*
 * Defines the shared constants and the random source of the math helpers, and registers the
 * helpers for scripts. Script calls go through short accessors that read vectors, matrices and
 * transforms from the argument list, then through the inline functions of the header. Results
 * return either as wrapped values or as vectors lent by the B2Vec2 pool. For the operations with
 * an optional flag, vecResult makes that choice in one place.
 */
#include "box2D/common/math/B2Math.h"

#include <random>

#include "box2D/common/ByName.h"
#include "core/Array.h"

namespace box2D::common::math {

const B2Vec2 B2Math::b2Vec2_zero{0.0, 0.0};
// The columns must be given explicitly, because a default B2Mat22 has (0, 1) in both and is not
// the identity.
const B2Mat22 B2Math::b2Mat22_identity = B2Mat22::fromVV(B2Vec2(1.0, 0.0), B2Vec2(0.0, 1.0));
// Spells out its own rotation columns, so it does not depend on the matrix constant being set up
// before it.
const B2Transform B2Math::b2Transform_identity{B2Vec2(0.0, 0.0), B2Mat22::fromVV(B2Vec2(1.0, 0.0), B2Vec2(0.0, 1.0))};

namespace {
// Uniform in [0, 1); one engine for the run, seeded once so runs are repeatable.
double uniform01() {
  // Native and script callers draw from this one sequence, so an extra call anywhere shifts every
  // later number. The engine is used without a lock, which ties its callers to one thread. The
  // numbers the distribution derives from it may differ between standard libraries.
  static std::mt19937_64 engine(0x5eed2d);
  static std::uniform_real_distribution<double> dist(0.0, 1.0);
  return dist(engine);
}

using common::ByName;
using D = core::Dynamic;
using A = core::Args;

// These three pass on the reference from ByName::value, so the result must be used while the
// arguments are still alive.
const B2Vec2& vec(A a, size_t i) { return ByName::value<B2Vec2>(a, i); }
const B2Mat22& mat(A a, size_t i) { return ByName::value<B2Mat22>(a, i); }
const B2Transform& xf(A a, size_t i) { return ByName::value<B2Transform>(a, i); }
// The value form, or the pooled form (one take) when the flag at argument i is true.
D vecResult(A a, size_t i, const B2Vec2& v) {
  if (!ByName::flag(a, i)) return ByName::wrap(v);
  // The result is already complete in v when the slot is taken, so operands that live in the pool
  // themselves have been read by then. The caller borrows the vector and should copy it if it has
  // to last.
  B2Vec2* slot = B2Vec2::getFromPool();
  *slot = v;
  return ByName::pooled(slot);
}
}  // namespace

// Maps [0, 1) onto [-1, 1): a draw of 0 gives -1 and 0.75 gives 0.5.
double B2Math::random() { return uniform01() * 2.0 - 1.0; }

// With lo = 2 and hi = 6 a draw of 0.25 gives 3. Equal bounds give lo, and reversed bounds are
// accepted: the values then run from lo down towards hi.
double B2Math::randomRange(double lo, double hi) { return uniform01() * (hi - lo) + lo; }

core::Class& B2Math::staticClass() {
  static core::Class c{"box2D.common.math.B2Math"};
  return c;
}

void B2Math::registerClass() {
  // Built on core::Object instead of a ValueRef handle and without a constructor, since B2Math has
  // no instances. The optional pooled flag is argument 2, after the two operands. mulXT and
  // subtractVVPooled take no flag, because their native forms already return a lent vector.
  core::ClassBuilder<core::Object>(staticClass())
      .staticValue("MIN_VALUE", [] { return D(MIN_VALUE); })
      .staticValue("MAX_VALUE", [] { return D(MAX_VALUE); })
      // The shared constants are handed out as copies, so nobody changes them in place.
      .staticValue("b2Vec2_zero", [] { return ByName::wrap(b2Vec2_zero); })
      .staticValue("b2Mat22_identity", [] { return ByName::wrap(b2Mat22_identity); })
      .staticValue("b2Transform_identity", [] { return ByName::wrap(b2Transform_identity); })
      .staticFunction("isValid", [](A a) { return D(isValid(ByName::num(a, 0))); })
      .staticFunction("dot", [](A a) { return D(dot(vec(a, 0), vec(a, 1))); })
      .staticFunction("crossVV", [](A a) { return D(crossVV(vec(a, 0), vec(a, 1))); })
      .staticFunction("distance", [](A a) { return D(distance(vec(a, 0), vec(a, 1))); })
      .staticFunction("distanceSquared", [](A a) { return D(distanceSquared(vec(a, 0), vec(a, 1))); })
      .staticFunction("abs", [](A a) { return D(abs(ByName::num(a, 0))); })
      .staticFunction("min", [](A a) { return D(min(ByName::num(a, 0), ByName::num(a, 1))); })
      .staticFunction("max", [](A a) { return D(max(ByName::num(a, 0), ByName::num(a, 1))); })
      .staticFunction("clamp",
                      [](A a) { return D(clamp(ByName::num(a, 0), ByName::num(a, 1), ByName::num(a, 2))); })
      .staticFunction("random", [](A) { return D(random()); })
      .staticFunction("randomRange", [](A a) { return D(randomRange(ByName::num(a, 0), ByName::num(a, 1))); })
      .staticFunction("nextPowerOfTwo", [](A a) { return D(nextPowerOfTwo(ByName::integer(a, 0))); })
      .staticFunction("isPowerOfTwo", [](A a) { return D(isPowerOfTwo(ByName::integer(a, 0))); })
      .staticFunction("crossVF", [](A a) { return vecResult(a, 2, crossVF(vec(a, 0), ByName::num(a, 1))); })
      .staticFunction("crossFV", [](A a) { return vecResult(a, 2, crossFV(ByName::num(a, 0), vec(a, 1))); })
      .staticFunction("mulMV", [](A a) { return vecResult(a, 2, mulMV(mat(a, 0), vec(a, 1))); })
      .staticFunction("mulTMV", [](A a) { return vecResult(a, 2, mulTMV(mat(a, 0), vec(a, 1))); })
      .staticFunction("mulX", [](A a) { return vecResult(a, 2, mulX(xf(a, 0), vec(a, 1))); })
      .staticFunction("mulXT", [](A a) { return ByName::pooled(mulXT(xf(a, 0), vec(a, 1))); })
      .staticFunction("subtractVV", [](A a) { return ByName::wrap(subtractVV(vec(a, 0), vec(a, 1))); })
      .staticFunction("subtractVVPooled", [](A a) { return ByName::pooled(subtractVVPooled(vec(a, 0), vec(a, 1))); })
      .staticFunction("addVV", [](A a) { return ByName::wrap(addVV(vec(a, 0), vec(a, 1))); })
      .staticFunction("mulFV", [](A a) { return ByName::wrap(mulFV(ByName::num(a, 0), vec(a, 1))); })
      .staticFunction("absV", [](A a) { return ByName::wrap(absV(vec(a, 0))); })
      .staticFunction("minV", [](A a) { return ByName::wrap(minV(vec(a, 0), vec(a, 1))); })
      .staticFunction("maxV", [](A a) { return ByName::wrap(maxV(vec(a, 0), vec(a, 1))); })
      .staticFunction("clampV", [](A a) { return ByName::wrap(clampV(vec(a, 0), vec(a, 1), vec(a, 2))); })
      .staticFunction("addMM", [](A a) { return ByName::wrap(addMM(mat(a, 0), mat(a, 1))); })
      .staticFunction("mulMM", [](A a) { return ByName::wrap(mulMM(mat(a, 0), mat(a, 1))); })
      .staticFunction("mulTMM", [](A a) { return ByName::wrap(mulTMM(mat(a, 0), mat(a, 1))); })
      .staticFunction("absM", [](A a) { return ByName::wrap(absM(mat(a, 0))); })
      .staticFunction("swap", [](A a) {
        auto& first = ByName::object<core::Array>(a, 0);
        auto& second = ByName::object<core::Array>(a, 1);
        // Works on the script's arrays in place, with the same rule as the native template: [1, 2]
        // and [3, 4] become [3, 2] and [1, 4]. The emptiness test also keeps index 0 valid.
        if (!first.empty() && !second.empty()) std::swap(first[0], second[0]);
        return D();
      });
}

}  // namespace box2D::common::math
