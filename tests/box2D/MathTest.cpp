// Vectors and their pool, math helpers, matrices, transforms, settings and colours.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>

#include "box2D/common/B2Color.h"
#include "box2D/common/B2Settings.h"
#include "box2D/common/math/B2Mat22.h"
#include "box2D/common/math/B2Mat33.h"
#include "box2D/common/math/B2Math.h"
#include "box2D/common/math/B2Sweep.h"
#include "box2D/common/math/B2Transform.h"
#include "box2D/common/math/B2Vec2.h"
#include "core/ThrownString.h"
#include "GeometrySupport.h"

using namespace box2D::common;
using namespace box2D::common::math;

namespace {
using box2d_test::str;
using box2d_test::kPi;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// FAIL returns from this void helper without throwing, so the calling test goes on. An exception
// of another type is not caught here and fails the test itself.
void expectAssertionFails(const std::function<void()>& f) {
  try {
    f();
    FAIL() << "no assertion";
  } catch (const core::ThrownString& e) {
    EXPECT_EQ(e.text(), "Assertion Failed");
  }
}
}  // namespace

TEST(B2Vec2, ConstructsWithMissingCoordinatesAsZeroAndPrintsRuntimeNumbers) {
  EXPECT_EQ(str(B2Vec2()), "(0, 0)");
  EXPECT_EQ(str(B2Vec2(3)), "(3, 0)");
  EXPECT_EQ(B2Vec2(0.5, -2).toString(), "(0.5, -2)");
  B2Vec2 v(4, 5);
  // Called without arguments, set falls back to the same zero defaults as the constructor.
  v.set();
  EXPECT_EQ(str(v), "(0, 0)");
}

TEST(B2Vec2, NormalizeReturnsFormerLengthAndLeavesTinyVectorsAlone) {
  B2Vec2 v(3, 4);
  EXPECT_EQ(v.normalize(), 5.0);
  EXPECT_NEAR(v.x, 0.6, 1e-15);
  EXPECT_NEAR(v.y, 0.8, 1e-15);
  B2Vec2 zero;
  EXPECT_EQ(zero.normalize(), 0.0);
  EXPECT_EQ(zero.x, 0.0);
  // The value is not zero, but its square underflows to 0, so the computed length is 0. Dividing
  // by it would give infinity; instead the call returns 0 and keeps the coordinates.
  B2Vec2 tiny(1e-310, 0);
  EXPECT_EQ(tiny.normalize(), 0.0);
  EXPECT_EQ(tiny.x, 1e-310);
}

TEST(B2Vec2, InPlaceOperationsReadOldCoordinates) {
  B2Vec2 a(1, 3);
  // The result is (2 * y, -2 * x). If the new x were stored before y was computed, y would become
  // -12 instead of -2.
  a.crossVF(2);
  EXPECT_EQ(str(a), "(6, -2)");
  B2Vec2 b(1, 3);
  b.crossFV(2);
  EXPECT_EQ(str(b), "(-6, 2)");
  // The columns (0, 1) and (-1, 0) form an exact quarter turn, so the products can be compared as
  // text. mulTM applies the transpose, which undoes the rotation.
  const B2Mat22 quarter = B2Mat22::fromVV(B2Vec2(0, 1), B2Vec2(-1, 0));
  B2Vec2 c(1, 0);
  c.mulM(quarter);
  EXPECT_EQ(str(c), "(0, 1)");
  c.mulTM(quarter);
  EXPECT_EQ(str(c), "(1, 0)");
  EXPECT_EQ(B2Vec2(1, 0).perpDot(B2Vec2(0, 1)), 1.0);
  EXPECT_EQ(B2Vec2(1, 0).perpDot(B2Vec2(0, -1)), -1.0);
  EXPECT_FALSE(B2Vec2(kNaN, 0).isValid());
  EXPECT_FALSE(B2Vec2(0, -kInf).isValid());
  EXPECT_TRUE(B2Vec2().isValid());
}

TEST(B2Vec2, PoolLendsFiveHundredAndOneDistinctSlotsThenWraps) {
  // The pool and its index are static and shared between tests, so the index is rewound before
  // slots are counted.
  B2Vec2::freePool();
  std::set<B2Vec2*> slots;
  B2Vec2* first = nullptr;
  for (int i = 0; i < 501; ++i) {
    B2Vec2* v = B2Vec2::getFromPool();
    if (i == 0) first = v;
    EXPECT_EQ(v->x, 0.0);
    v->set(i + 1.0, 7);  // the borrower writes it
    slots.insert(v);
  }
  EXPECT_EQ(slots.size(), 501u);
  // The index stands one past the last slot and wraps on the next take. A borrowed pointer
  // therefore stays its holder's own for at most 500 further takes.
  EXPECT_EQ(B2Vec2::pooli, 501);
  B2Vec2* again = B2Vec2::getFromPool();
  EXPECT_EQ(again, first);
  EXPECT_EQ(again->toString(), "(0, 0)");  // handed out zeroed, never with the old value
  // Rewinding makes the first slot next in line again, even though earlier borrowers may still
  // hold its pointer.
  B2Vec2::freePool();
  EXPECT_EQ(B2Vec2::getFromPool(), first);
}

TEST(B2Vec2, OnlyPooledFormsTakeFromThePool) {
  B2Vec2::freePool();
  // Starting just after a rewind keeps the few takes below from wrapping, so differences in pooli
  // count them exactly.
  const int before = B2Vec2::pooli;
  const B2Vec2 v(1, 2);
  const B2Vec2 c = v.copy();
  // The turn from (1, 2) through (2, 2) to (2, 3) has cross product 1 * 1 - 0 * 0 = 1, and points
  // on one line give 0.
  EXPECT_EQ(v.winding(B2Vec2(2, 2), B2Vec2(2, 3)), 1.0);
  EXPECT_EQ(B2Vec2().winding(B2Vec2(1, 0), B2Vec2(2, 0)), 0.0);
  const B2Vec2 m = B2Math::mulMV(B2Math::b2Mat22_identity, v);
  EXPECT_EQ(B2Vec2::pooli, before);
  // The pooled tag selects the overload that returns a borrowed pointer instead of a value.
  B2Vec2* p = B2Math::mulMV(B2Math::b2Mat22_identity, v, B2Math::pooled);
  EXPECT_EQ(B2Vec2::pooli, before + 1);
  EXPECT_EQ(p->toString(), "(1, 2)");
  B2Vec2* q = v.copy(B2Math::pooled);
  EXPECT_EQ(B2Vec2::pooli, before + 2);
  EXPECT_NE(p, q);
  EXPECT_EQ(c.toString(), m.toString());
  // A value result survives any number of later takes.
  for (int i = 0; i < 600; ++i) B2Vec2::getFromPool();
  EXPECT_EQ(str(m), "(1, 2)");
}

TEST(B2Math, ScalarTable) {
  struct Case {
    int32_t x;
    int32_t next;
  };
  // The result is strictly greater than the input, so 8 gives 16. Filling all lower bits and
  // adding one explains the ends: -1 has all bits set and wraps to 0, and 1 << 30 fills to
  // INT32_MAX and wraps to INT32_MIN.
  for (const Case& c : {Case{0, 1}, {1, 2}, {3, 4}, {5, 8}, {8, 16}, {-1, 0}, {1 << 30, INT32_MIN}})
    EXPECT_EQ(B2Math::nextPowerOfTwo(c.x), c.next) << c.x;
  // Zero needs its own check, because 0 & (0 - 1) is 0, just as for a real power of two.
  EXPECT_FALSE(B2Math::isPowerOfTwo(0));
  EXPECT_FALSE(B2Math::isPowerOfTwo(6));
  EXPECT_FALSE(B2Math::isPowerOfTwo(-4));
  EXPECT_TRUE(B2Math::isPowerOfTwo(1));
  EXPECT_TRUE(B2Math::isPowerOfTwo(1024));
  EXPECT_EQ(B2Math::clamp(5, 0, 3), 3);
  EXPECT_EQ(B2Math::clamp(-1, 0, 3), 0);
  // With crossed bounds the lower one wins.
  EXPECT_EQ(B2Math::clamp(2, 3, 1), 3);
  // Comparisons with NaN are false, so min and max fall through to their second argument. The
  // order of arguments thus decides whether a NaN is dropped or passed on.
  EXPECT_EQ(B2Math::min(kNaN, 1), 1.0);
  EXPECT_EQ(B2Math::max(kNaN, 1), 1.0);
  EXPECT_TRUE(std::isnan(B2Math::min(1, kNaN)));
  EXPECT_FALSE(B2Math::isValid(kNaN));
  EXPECT_FALSE(B2Math::isValid(-kInf));
  EXPECT_TRUE(B2Math::isValid(B2Math::MAX_VALUE));
  for (int i = 0; i < 100; ++i) {
    const double r = B2Math::random();
    EXPECT_TRUE(r >= -1 && r < 1);
  }
}

TEST(B2Math, TransformsAndMatrixBuilders) {
  const B2Transform T(B2Vec2(1, 2), B2Math::b2Mat22_identity);
  EXPECT_EQ(B2Math::mulX(T, B2Vec2(3, 4)).toString(), "(4, 6)");
  B2Vec2::freePool();
  // mulXT undoes the transform: (4, 6) - (1, 2) = (3, 4). It borrows from the pool without being
  // given the tag, so its result must be copied if it is to be kept.
  B2Vec2* back = B2Math::mulXT(T, B2Vec2(4, 6));
  EXPECT_EQ(B2Vec2::pooli, 1);
  EXPECT_EQ(back->toString(), "(3, 4)");
  const B2Mat22 m = B2Mat22::fromVV(B2Vec2(1, 2), B2Vec2(3, 4));
  const B2Mat22 prod = B2Math::mulMM(m, B2Math::b2Mat22_identity);
  EXPECT_EQ(str(prod.col1), "(1, 2)");
  EXPECT_EQ(str(prod.col2), "(3, 4)");
  // Different lengths show that the whole contents change places, not just single elements.
  std::vector<int> a{1, 2}, b{3};
  B2Math::swap(a, b);
  EXPECT_EQ(a, (std::vector<int>{3, 2}));
  EXPECT_EQ(b, (std::vector<int>{1}));
}

TEST(B2Mat22, NewMatrixColumnsAndRotations) {
  const B2Mat22 fresh;
  // A new matrix is not the identity. Both columns are (0, 1), which makes it singular, so it has
  // to be set before it is used to transform anything.
  EXPECT_EQ(str(fresh.col1), "(0, 1)");
  EXPECT_EQ(str(fresh.col2), "(0, 1)");
  B2Mat22 r;
  r.set(0.5);
  EXPECT_NEAR(r.getAngle(), 0.5, 1e-15);
  // The angle is recovered from the matrix entries and comes back within -pi to pi, so 4 reads as
  // about -2.283.
  r.set(4);
  EXPECT_NEAR(r.getAngle(), 4 - 2 * kPi, 1e-12);
  r.set(kPi / 2);
  const B2Vec2 v = r.multiplyV(B2Vec2(1, 0));
  EXPECT_NEAR(v.x, 0, 1e-15);
  EXPECT_NEAR(v.y, 1, 1e-15);
}

TEST(B2Mat22, InverseAndSolveWithSingularMatricesGivingZero) {
  B2Mat22 out;
  B2Mat22::fromVV(B2Vec2(2, 0), B2Vec2(0, 4)).getInverse(out);
  EXPECT_EQ(str(out.col1), "(0.5, 0)");
  EXPECT_EQ(str(out.col2), "(0, 0.25)");
  // The determinant is 1 * 4 - 2 * 2 = 0. Dividing by it is skipped, and the result is a zero
  // matrix instead of infinities.
  B2Mat22 singular = B2Mat22::fromVV(B2Vec2(1, 2), B2Vec2(2, 4));
  singular.getInverse(out);
  EXPECT_EQ(str(out.col1), "(0, 0)");
  EXPECT_EQ(str(out.col2), "(0, 0)");
  singular.getInverse(singular);  // in place
  EXPECT_EQ(str(singular.col1), "(0, 0)");
  B2Mat22 m = B2Mat22::fromVV(B2Vec2(2, 1), B2Vec2(1, 1));
  // Source and target are the same object, so the entries must be read before the first write. The
  // determinant is 2 * 1 - 1 * 1 = 1, which gives whole numbers.
  m.getInverse(m);
  EXPECT_EQ(str(m.col1), "(1, -1)");
  EXPECT_EQ(str(m.col2), "(-1, 2)");
  B2Vec2 x;
  B2Mat22::fromVV(B2Vec2(2, 0), B2Vec2(0, 4)).solve(x, 2, 8);
  EXPECT_EQ(str(x), "(1, 2)");
  B2Mat22::fromVV(B2Vec2(1, 2), B2Vec2(2, 4)).solve(x, 3, 5);
  EXPECT_EQ(str(x), "(0, 0)");
}

TEST(B2Mat33, SolvesAndCopiesColumns) {
  B2Mat33 zero;
  B2Vec3 out;
  // A default matrix is singular, and the solver answers with zeros as the 2x2 version does.
  zero.solve33(out, 1, 2, 3);
  EXPECT_EQ(out.x + out.y + out.z, 0.0);
  B2Vec3 c1(1, 0, 0);
  B2Mat33 id(c1, B2Vec3(0, 1, 0), B2Vec3(0, 0, 1));
  c1.x = 9;  // the matrix holds a copy
  id.solve33(out, 1, 2, 3);
  EXPECT_EQ(out.x, 1.0);
  EXPECT_EQ(out.y, 2.0);
  EXPECT_EQ(out.z, 3.0);
  // The third column would change a full 3x3 solution, so an unchanged (4, 6) proves that solve22
  // reads the upper left block alone.
  id.col3.set(5, 5, 5);  // ignored by the 2x2 block
  B2Vec2 o2;
  id.solve22(o2, 4, 6);
  EXPECT_EQ(str(o2), "(4, 6)");
}

TEST(B2Transform, DefaultIsIdentityAndMultiplyAppliesRotationThenPosition) {
  const B2Transform identity;
  EXPECT_EQ(identity.multiply(B2Vec2(3, 4)).toString(), "(3, 4)");
  B2Vec2 p(1, 2);
  B2Transform t(p, B2Mat22::fromAngle(kPi / 2));
  p.x = 100;  // held as a copy
  // Rotation first takes (1, 0) to (0, 1), and adding (1, 2) gives (1, 3). Adding the position
  // first would give (-2, 2).
  const B2Vec2 w = t.multiply(B2Vec2(1, 0));
  EXPECT_NEAR(w.x, 1, 1e-15);
  EXPECT_NEAR(w.y, 3, 1e-15);
}

TEST(B2Sweep, TransformAndAdvance) {
  B2Sweep s;
  s.localCenter.set(1, 0);
  s.c0.set(0, 0);
  s.c.set(2, 0);
  s.a0 = kPi / 2;
  s.a = kPi / 2;
  B2Transform xf;
  // The sweep tracks the centre of mass, while the transform wants the body's origin. At a quarter
  // turn the local centre (1, 0) points to (0, 1), so the origin is (0, 0) - (0, 1) = (0, -1).
  s.getTransform(xf, 0);
  EXPECT_NEAR(xf.position.x, 0, 1e-15);
  EXPECT_NEAR(xf.position.y, -1, 1e-15);
  s.getTransform(xf, 1);
  EXPECT_NEAR(xf.position.x, 2, 1e-15);
  // c0 moves to the share (0.5 - 0) / (1 - 0) of the way from 0 to 2, which is 1, and t0 moves
  // along with it.
  s.advance(0.5);
  EXPECT_EQ(s.c0.x, 1.0);
  EXPECT_EQ(s.t0, 0.5);
  s.advance(0.5);  // not after t0: unchanged
  EXPECT_EQ(s.c0.x, 1.0);
  // That share divides by 1 - t0, so with t0 at 1 advance must leave the sweep untouched.
  s.t0 = 1;
  s.advance(2);
  EXPECT_EQ(s.c0.x, 1.0);
}

TEST(B2Settings, ConstantsMixingAndAssertion) {
  EXPECT_EQ(B2Settings::b2_linearSlop, 0.005);
  // The angular slop is 2 degrees in radians, the largest correction 8 degrees, and the squared
  // rotation limit (pi / 2)^2. EXPECT_EQ demands the exact double, so reordering these products
  // could break it.
  EXPECT_EQ(B2Settings::b2_angularSlop, 0.03490658503988659);
  EXPECT_EQ(B2Settings::b2_maxAngularCorrection, 0.13962634015954636);
  EXPECT_EQ(B2Settings::b2_maxRotationSquared, 2.4674011002723395);
  EXPECT_EQ(B2Settings::b2_angularSleepTolerance, B2Settings::b2_angularSlop);
  // Friction mixes as the square root of the product, so one frictionless side gives 0, while
  // restitution takes the larger value.
  EXPECT_DOUBLE_EQ(B2Settings::b2MixFriction(0.3, 0.3), 0.3);
  EXPECT_EQ(B2Settings::b2MixFriction(0, 1), 0.0);
  EXPECT_EQ(B2Settings::b2MixRestitution(0.2, 0.5), 0.5);
  EXPECT_EQ(B2Settings::b2MixRestitution(0.5, 0.2), 0.5);
  B2Settings::b2Assert(true);
  expectAssertionFails([] { B2Settings::b2Assert(false); });
}

TEST(B2Color, ChannelsClampAndTruncate) {
  // Channels are clamped to 0..1, scaled by 255 and cut, not rounded: 127.5 becomes 0x7F, and
  // 0.999 gives 254.7 and so 0xFE.
  EXPECT_EQ(B2Color(1, 0.5, 0).get_color(), 0xFF7F00);
  EXPECT_EQ(B2Color(2, -1, 0.999).get_color(), 0xFF00FE);
  B2Color c(0, 0, 0);
  EXPECT_EQ(c.set_r(0.5), 127.0);
  // Converting NaN to an integer is undefined in C++, so the setter needs an explicit rule for it,
  // and the rule gives 0.
  EXPECT_EQ(c.set_g(kNaN), 0.0);
}
