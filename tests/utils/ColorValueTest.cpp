/*
 * These tests pin the conversions between colour channels as doubles from 0 to 1, bytes, and
 * packed integers, together with the rounding and clamping helpers. The packing functions differ
 * in whether they mask, clamp or let a value spill into its neighbour, and the expected numbers
 * record which one does what. The last test reaches the same operations by name and therefore
 * registers the classes itself.
 */
#include <gtest/gtest.h>

#include "utils/UtilsTestSupport.h"

#include <cmath>
#include <limits>

#include "core/Reflect.h"
#include "core/ThrownString.h"
#include "utils/ARGB.h"
#include "utils/Mathematics.h"
#include "utils/RGB.h"

using namespace com::tessary::utils;

namespace {

// A byte is the channel times 255, rounded: 0.5 gives 127.5 and so 128, 1.5 gives 382.5 and so
// 383, and -0.2 gives -51. NaN gives 0.
TEST(RGB, ChannelsRoundToBytesWithoutClamping) {
  struct Case {
    double channel;
    int32_t byte;
  };
  for (Case c : {Case{0.5, 128}, Case{1.0, 255}, Case{1.5, 383}, Case{-0.2, -51}, Case{0, 0},
                 Case{std::numeric_limits<double>::quiet_NaN(), 0}}) {
    RGB rgb(c.channel, 0, 0);
    EXPECT_EQ(rgb.getR8(), c.byte) << c.channel;
  }
  // Unmasked channels spill into the neighbouring bits of the packed value.
  EXPECT_EQ(RGB(1.5, 0, 0).get24(), static_cast<int32_t>(383u << 16));
  // A negative blue has all its upper bits set, so it covers red and green and the packed value is
  // -51 itself.
  EXPECT_EQ(RGB(0, 0, -0.2).get24(), -51);
}

TEST(RGB, EveryByteSurvivesTheRoundTripThroughAChannel) {
  RGB rgb;
  for (int v = 0; v < 256; ++v) {
    // The three channels get different patterns, so a mix-up between them would show as well as a
    // rounding error.
    rgb.set24(v, 255 - v, v / 2);
    ASSERT_EQ(rgb.getR8(), v);
    ASSERT_EQ(rgb.getG8(), 255 - v);
    ASSERT_EQ(rgb.getB8(), v / 2);
  }
  EXPECT_EQ(RGB::getRf(0xFF0000), 0xFF * 0.00392156862745098);
}

// Integer parts are masked to eight bits, so 256 becomes 0 and 0x1AB becomes 0xAB, while doubles
// are clamped, with NaN giving 0. Replacing one channel keeps the other bits, including the top
// byte 0x7F.
TEST(RGB, PackedHelpersMaskAndClampAsDocumented) {
  EXPECT_EQ(RGB::setRGBi(256, 0, 0), 0);
  EXPECT_EQ(RGB::setRGBi(0x12, 0x34, 0x56), 0x123456);
  EXPECT_EQ(RGB::setRf(0x112233, 1.5), 0xFF2233);
  EXPECT_EQ(RGB::setRf(0x112233, -3), 0x002233);
  EXPECT_EQ(RGB::setRf(0x112233, std::numeric_limits<double>::quiet_NaN()), 0x002233);
  EXPECT_EQ(RGB::setG(0x7F112233, 0x1AB), 0x7F11AB33);
  EXPECT_EQ(RGB::getG(0x80AABBCC), 0xBB);
  EXPECT_EQ(RGB::setRGBf(1, 0.5, 0), 0xFF8000);
}

TEST(RGB, LerpExtrapolatesAndWritesOnlyTheOutput) {
  auto a = core::make<RGB>(0.2, 0.4, 0.6);
  auto b = core::make<RGB>(0.4, 0.4, 0.0);
  auto out = core::make<RGB>();
  // The factor is not limited: with 2, red is 0.2 + 2 * 0.2 = 0.6 and blue is 0.6 - 2 * 0.6 =
  // -0.6.
  a->lerp(b.get(), out.get(), 2);
  EXPECT_DOUBLE_EQ(out->r, 0.6);
  EXPECT_DOUBLE_EQ(out->g, 0.4);
  EXPECT_DOUBLE_EQ(out->b, -0.6);
  a->lerp(b.get(), out.get(), 0);
  EXPECT_EQ(out->r, 0.2);
  EXPECT_EQ(a->r, 0.2);
  EXPECT_THROW(a->lerp(nullptr, out.get(), 1), core::ThrownString);
}

TEST(ARGB, PackedValuesKeepAlphaUnsignedAndSpillUnmaskedParts) {
  // The arguments start with alpha. Red is not masked here, so 256 shifted by 16 lands in the
  // lowest alpha bit.
  EXPECT_EQ(ARGB::setRGB(0, 256, 0, 0), 0x01000000);
  auto c = ARGB::toARGB(static_cast<int32_t>(0xFF336699u));
  EXPECT_EQ(c->a, 1.0);
  EXPECT_EQ(ARGB::getA(static_cast<int32_t>(0xFF336699u)), 255);
  EXPECT_EQ(c->get32(), static_cast<int32_t>(0xFF336699u));
  EXPECT_EQ(ARGB::setA(0x00123456, 0x1FF), static_cast<int32_t>(0xFF123456u));
  EXPECT_EQ(ARGB::setR(0x00123456, 0x1AB), 0x00AB3456);
  // Blue is not masked either: 0x100 turns the green byte 0x34 into 0x35, whereas setR() above
  // cuts 0x1AB down to 0xAB.
  EXPECT_EQ(ARGB::setB(0x00123400, 0x100), 0x00123500);
  EXPECT_EQ(ARGB::setARGBi(0x1FF, 0, 0, 0), static_cast<int32_t>(0xFF000000u));
  EXPECT_EQ(ARGB::setAf(0x00123456, 2.0), static_cast<int32_t>(0xFF123456u));
  EXPECT_EQ(ARGB::BLACK, static_cast<int32_t>(0xFF000000u));
  ARGB none;
  EXPECT_EQ(none.a, 0);
  EXPECT_EQ(none.get32(), 0);
}

// The factor comes before the output here, the reverse of RGB. The output may be the start colour:
// green becomes 0 + 0.5 * 0.5 = 0.25.
TEST(ARGB, LerpTakesTheTargetThenTAndBlendsAlphaToo) {
  auto a = core::make<ARGB>(0, 0, 0, 0);
  auto b = core::make<ARGB>(1, 1, 0.5, 0);
  a->lerp(b.get(), 0.5, a.get());
  EXPECT_EQ(a->a, 0.5);
  EXPECT_EQ(a->g, 0.25);
}

// Adding 0.5 to 0.49999999999999994 already rounds to 1.0 in a double, so the result is 1. Values
// beyond 32 bits wrap, as 4294967296 + 7 gives 7, and NaN and infinity give 0.
TEST(Mathematics, RoundsHalvesAwayFromZeroInDoublePrecision) {
  struct Case {
    double x;
    int32_t expected;
  };
  for (Case c : {Case{2.5, 3}, Case{-2.5, -3}, Case{-0.4, 0}, Case{0.49999999999999994, 1}, Case{0, 0},
                 Case{std::numeric_limits<double>::quiet_NaN(), 0},
                 Case{std::numeric_limits<double>::infinity(), 0}, Case{4294967296.0 + 7, 7}})
    EXPECT_EQ(Mathematics::round(c.x), c.expected) << c.x;
}

// With crossed bounds the lower one wins, since 5 < 10 returns 10 before the upper bound is looked
// at. Comparisons with NaN are false, so a NaN value passes through and a NaN bound has no effect.
TEST(Mathematics, ClampTestsTheLowerBoundFirst) {
  EXPECT_EQ(Mathematics::clamp(5, 10, 0), 10);
  EXPECT_EQ(Mathematics::clamp(-5, 10, 0), 10);
  EXPECT_EQ(Mathematics::clamp(5, 0, 3), 3);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_TRUE(std::isnan(Mathematics::fclamp(nan, 0, 1)));
  EXPECT_EQ(Mathematics::fclamp(5, nan, 3), 3);
  EXPECT_EQ(Mathematics::fclamp(-5, 0, nan), 0);
}

TEST(ColorValues, AreReachableByNameWithDefaults) {
  utils_test::registerClasses();
  core::Ref<core::Object> rgb = core::createInstance("com.tessary.utils.RGB");
  ASSERT_TRUE(rgb);
  EXPECT_EQ(core::getField(*rgb, "r").toFloat(), 0);
  const core::Dynamic bytes[] = {255, 128, 0};
  core::callMethod(*rgb, "set24", bytes);
  EXPECT_EQ(core::callMethod(*rgb, "get24", {}).toInt(), 0xFF8000);
  const core::Class& argb = *core::Class::forName("com.tessary.utils.ARGB");
  // Opaque white has all 32 bits set, which reads as -1 in a signed integer.
  EXPECT_EQ(core::getStatic(argb, "WHITE").toInt(), -1);
  const core::Dynamic packed[] = {0, 256, 0, 0};
  EXPECT_EQ(core::callStatic(argb, "setRGB", packed).toInt(), 0x01000000);
  const core::Class& math = *core::Class::forName("com.tessary.utils.Mathematics");
  const core::Dynamic half[] = {-2.5};
  EXPECT_EQ(core::callStatic(math, "round", half).toInt(), -3);
}

}  // namespace
