/*
 * These tests check the shared easing curves held as static fields of one class, each mapping a
 * time to a progress value. The list of field names drives the loops, which fetch a curve by name
 * through reflection and then call apply() on it. Other tests fix exact sample values, symmetry
 * within a family, overshoot and the results outside the unit range.
 */
#include <gtest/gtest.h>

#include "utils/UtilsTestSupport.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/Class.h"
#include "core/Reflect.h"
#include "utils/motion/Easing.h"

using namespace com::tessary::utils::motion;

namespace {

// The order matters, because it is compared with the declaration order reported by the class. Most
// families go In, Out, InOut, OutIn, but warp starts with Out.
const std::vector<std::string> kFieldOrder = {
    "linear",    "sineIn",     "sineOut",    "sineInOut",   "sineOutIn",    "quadIn",       "quadOut",
    "quadInOut", "quadOutIn",  "cubicIn",    "cubicOut",    "cubicInOut",   "cubicOutIn",   "quartIn",
    "quartOut",  "quartInOut", "quartOutIn", "quintIn",     "quintOut",     "quintInOut",   "quintOutIn",
    "expoIn",    "expoOut",    "expoInOut",  "expoOutIn",   "circIn",       "circOut",      "circInOut",
    "circOutIn", "bounceIn",   "bounceOut",  "bounceInOut", "bounceOutIn",  "backIn",       "backOut",
    "backInOut", "backOutIn",  "elasticIn",  "elasticOut",  "elasticInOut", "elasticOutIn", "warpOut",
    "warpIn",    "warpInOut",  "warpOutIn"};

TEST(Easing, FieldsAreDeclaredInOrderEachHoldingItsOwnClass) {
  utils_test::registerClasses();
  const core::Class& easing = Easing::staticClass();
  ASSERT_EQ(easing.staticNames(), kFieldOrder);
  for (const std::string& field : kFieldOrder) {
    core::Dynamic v = core::getStatic(easing, core::Name(field));
    auto* curve = v.as<EasingFunction>();
    ASSERT_NE(curve, nullptr) << field;
    // The class name is the field name with a capital first letter, so quadIn must hold a QuadIn.
    std::string cls = field;
    cls[0] = static_cast<char>(std::toupper(cls[0]));
    EXPECT_EQ(curve->getClass().name(), "com.tessary.utils.motion." + cls);
    EXPECT_TRUE(curve->getClass().isSubclassOf(EasingFunction::staticClass()));
  }
}

// The end points are compared without a tolerance, so an animation lands exactly on its start and
// end values.
TEST(Easing, EveryCurveStartsAtExactlyZeroAndEndsAtExactlyOne) {
  utils_test::registerClasses();
  for (const std::string& field : kFieldOrder) {
    auto* curve = core::getStatic(Easing::staticClass(), core::Name(field)).as<EasingFunction>();
    EXPECT_EQ(curve->apply(0), 0.0) << field;
    EXPECT_EQ(curve->apply(1), 1.0) << field;
  }
  // Negative zero equals zero in the loop above, so the sign needs its own check: circInOut starts
  // at -0.0 and circOut at +0.0.
  EXPECT_TRUE(std::signbit(Easing::circInOut->apply(0)));
  EXPECT_FALSE(std::signbit(Easing::circOut->apply(0)));
}

TEST(Easing, SampleValuesHoldBitForBit) {
  struct Case {
    // A reference to the static field is enough, since those fields outlive the table.
    const core::Ref<EasingFunction>& curve;
    double t, expected;
  };
  // Some values are easy to follow: quadOut at 0.25 is 1 - 0.75 * 0.75 = 0.4375, cubicInOut is 4 *
  // 0.25^3 = 0.0625, and bounceIn at 0.5 is 1 - 0.765625 = 0.234375. The comparison is exact, so
  // reordering the arithmetic in a curve can make it fail.
  const Case cases[] = {
      {Easing::quadOut, 0.25, 0.4375},     {Easing::cubicInOut, 0.25, 0.0625},
      {Easing::bounceOut, 0.5, 0.765625},  {Easing::bounceIn, 0.5, 0.234375},
      {Easing::backOut, 0.5, 1.0876975},   {Easing::backIn, 0.5, -0.08769750000000004},
      {Easing::elasticOut, 0.5, 1.015625}, {Easing::expoOut, 0.5, 0.96875},
      {Easing::warpOutIn, 0.25, 0.5},      {Easing::warpOut, 0.25, 1},
      {Easing::warpInOut, 0.5, 1},         {Easing::warpOutIn, 0.5, 0.5},
      {Easing::expoOutIn, 0.5, 0.5},       {Easing::elasticOutIn, 0.5, 0.5},
  };
  for (const Case& c : cases) EXPECT_EQ(c.curve->apply(c.t), c.expected) << c.curve->getClass().name();
}

TEST(Easing, InOutAndOutInCurvesPassNearOneHalfAtTheMiddle) {
  utils_test::registerClasses();
  for (const std::string& field : kFieldOrder) {
    // The warp curves jump between fixed values, and warpInOut is already 1 at the middle, so the
    // rule does not hold for them.
    if (field.starts_with("warp") || field == "linear") continue;
    if (!field.ends_with("InOut") && !field.ends_with("OutIn")) continue;
    auto* curve = core::getStatic(Easing::staticClass(), core::Name(field)).as<EasingFunction>();
    EXPECT_NEAR(curve->apply(0.5), 0.5, 1e-9) << field;
  }
}

TEST(Easing, FamiliesRelateAsMirrorImages) {
  // Out(t) = 1 - In(1 - t) up to rounding, for the families built that way.
  const std::pair<const core::Ref<EasingFunction>*, const core::Ref<EasingFunction>*> pairs[] = {
      {&Easing::sineIn, &Easing::sineOut},      {&Easing::quadIn, &Easing::quadOut},
      {&Easing::cubicIn, &Easing::cubicOut},    {&Easing::quartIn, &Easing::quartOut},
      {&Easing::quintIn, &Easing::quintOut},    {&Easing::circIn, &Easing::circOut},
      {&Easing::bounceIn, &Easing::bounceOut},  {&Easing::backIn, &Easing::backOut},
      {&Easing::elasticIn, &Easing::elasticOut}};
  // The times run from 0.05 to 0.95 in ten steps and so stay off the end points, which are tested
  // exactly elsewhere.
  for (auto [in, out] : pairs)
    for (double t = 0.05; t < 1; t += 0.1)
      EXPECT_NEAR((*out)->apply(t), 1 - (*in)->apply(1 - t), 1e-9) << (*in)->getClass().name() << " t=" << t;
}

TEST(Easing, OvershootingCurvesLeaveTheUnitRange) {
  EXPECT_LT(Easing::backIn->apply(0.3), 0);
  EXPECT_GT(Easing::backOut->apply(0.7), 1);
  // Elastic curves swing, and a single sample can miss the peak: elasticOut is only 1.015625 at
  // 0.5. The range is therefore scanned in steps of 0.001 for its extremes.
  double outPeak = 0, inLow = 0;
  for (double t = 0; t <= 1; t += 0.001) {
    outPeak = std::max(outPeak, Easing::elasticOut->apply(t));
    inLow = std::min(inLow, Easing::elasticIn->apply(t));
  }
  EXPECT_GT(outPeak, 1.3);
  EXPECT_LT(inLow, -0.3);
}

// A circle curve takes a square root that turns negative outside its domain. For circOut at 2.5 it
// would be 1 - 1.5 * 1.5 = -1.25, which would give NaN without the guard. The guard value depends
// on the curve and the side, as circOutIn gives 0 below and 1 above.
TEST(Easing, CircCurvesGiveTheirGuardValuesOutsideTheRootsDomain) {
  EXPECT_EQ(Easing::circIn->apply(1.5), 0);
  EXPECT_EQ(Easing::circIn->apply(-2), 0);
  EXPECT_EQ(Easing::circOut->apply(-0.1), 0);
  EXPECT_EQ(Easing::circOut->apply(2.5), 0);
  EXPECT_EQ(Easing::circInOut->apply(2), 0.5);
  EXPECT_EQ(Easing::circOutIn->apply(-1), 0);
  EXPECT_EQ(Easing::circOutIn->apply(3), 1);
}

TEST(Easing, CurvesAreCallableByNameAndTheBaseGivesZero) {
  utils_test::registerClasses();
  core::Dynamic arg[] = {0.25};
  EXPECT_EQ(core::callMethod(*Easing::quadOut, "apply", arg).toFloat(), 0.4375);
  // The base class can be created by name and returns 0 for a time at which real curves have moved
  // on.
  core::Ref<core::Object> base = core::createInstance("com.tessary.utils.motion.EasingFunction");
  ASSERT_TRUE(base);
  EXPECT_EQ(core::callMethod(*base, "apply", arg).toFloat(), 0);
  core::Ref<core::Object> made = core::createInstance("com.tessary.utils.motion.BounceOut");
  ASSERT_TRUE(made);
  EXPECT_EQ(core::callMethod(*made, "apply", core::Args(arg)).toFloat(), Easing::bounceOut->apply(0.25));
  // Creating a curve by name makes a new object with the same behaviour; the shared one is reached
  // only through the static field.
  EXPECT_NE(made.get(), Easing::bounceOut.get());
  // The constant is ten times the natural logarithm of 2.
  EXPECT_EQ(
      core::getStatic(*core::Class::forName("com.tessary.utils.motion.EasingConstants"), "LN_2_10").toFloat(),
      6.931471805599453);
}

}  // namespace
