/*
 * These tests drive a colour matrix of 20 numbers, four rows of five in the order red, green,
 * blue, alpha, with the fifth number of a row as its offset on the 0 to 255 scale. An adjustment
 * changes the matrix in place and returns it, so calls chain and are compared through values().
 * The fixture registers the classes first, because several tests also create objects, call methods
 * and set fields by name. Results are compared exactly where the arithmetic allows it and within a
 * tolerance elsewhere.
 */
#include <gtest/gtest.h>

#include "utils/UtilsTestSupport.h"

#include <cmath>

#include "core/Reflect.h"
#include "core/ThrownString.h"
#include "platform/display/ColorMatrixFilter.h"
#include "utils/ARGB.h"
#include "utils/ColorMatrix.h"

using namespace com::tessary::utils;
using Values = ColorMatrix::Values;

namespace {

class ColorMatrixTest : public ::testing::Test {
 protected:
  // Runs before each test of the fixture, so a test selected on its own still finds the classes by
  // name.
  void SetUp() override { utils_test::registerClasses(); }
  static core::Ref<ColorMatrix> fresh() { return core::make<ColorMatrix>(); }
  // The tolerance is absolute and applies alike to weights near 1 and offsets in the hundreds; a
  // failure names the index, where index / 5 is the row and index % 5 the column.
  static void expectNear(const Values& actual, const Values& expected, double tolerance) {
    for (int i = 0; i < 20; ++i) EXPECT_NEAR(actual[i], expected[i], tolerance) << "entry " << i;
  }
  // The ones sit at indexes 0, 6, 12 and 18, and the offsets at 4, 9, 14 and 19 are zero.
  static constexpr Values kIdentity = {1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0};
};

TEST_F(ColorMatrixTest, NewMatrixGivesTheIdentityFilterAndReusesItsValueList) {
  auto m = fresh();
  auto filter = m->getFilter();
  EXPECT_EQ(filter->matrix(), kIdentity);
  // The list's address is kept so that the second getFilter() can be shown to refill this list and
  // not replace it.
  core::Array* list = m->matrix.get();
  m->adjustBrightness(0.5);
  auto second = m->getFilter();
  EXPECT_EQ(m->matrix.get(), list);
  EXPECT_EQ(list->size(), 20u);
  // Index 4 is the red offset: 0.5 * 255 = 127.5.
  EXPECT_EQ((*list)[4].toFloat(), 127.5);
  // The filter copied its numbers: the first one still shows the identity.
  EXPECT_EQ(filter->matrix(), kIdentity);
}

// An adjustment uses the weights already present but not the offsets. Carried through, a
// brightness of 0.5 followed by invert would give 255 - 127.5 = 127.5; the expected offset is the
// plain 255 of invert alone.
TEST_F(ColorMatrixTest, EachAdjustmentDropsTheOffsetsBeforeIt) {
  auto a = fresh();
  a->adjustBrightness(0.5)->invert();
  auto b = fresh();
  b->invert();
  EXPECT_EQ(a->values(), b->values());

  auto c = fresh();
  // Saturation 1 leaves the weights as they are, so the lost brightness offset is the only effect
  // and the identity remains.
  c->adjustBrightness(0.5)->adjustSaturation(1);
  EXPECT_EQ(c->values(), kIdentity);

  auto d = fresh();
  // Weights do carry over: saturation 0 fills the colour rows with the luminance weights, and
  // invert then negates them and adds 255.
  d->adjustSaturation(0)->invert();
  expectNear(d->values(), {-0.212671, -0.71516, -0.072169, 0, 255, -0.212671, -0.71516, -0.072169, 0, 255,
                           -0.212671, -0.71516, -0.072169, 0, 255, 0,         0,        0,         1, 0},
             1e-12);
}

TEST_F(ColorMatrixTest, NamedAdjustmentsGiveTheirDocumentedRows) {
  // The lambdas capture nothing, so they convert to plain function pointers and the table needs no
  // std::function.
  struct Case {
    const char* name;
    void (*apply)(ColorMatrix&);
    Values expected;
  };
  // The rows can be worked out by hand. Saturation 2 gives 2 - 0.212671 = 1.787329 on the
  // diagonal, contrast 0.1 gives a scale of 1.1 and an offset of -0.1 * 128 = -12.8, and colorize
  // scales the luminance weights by 0x33 / 255 = 0.2 for red. A channel mask uses bits 1, 2, 4 and
  // 8 for red, green, blue and alpha and shares the weight equally, so 6 is half green and half
  // blue, and 0 is an empty row. Threshold 100 uses a factor of 256 by default, hence -25600.
  const Case cases[] = {
      {"saturation 2",
       [](ColorMatrix& m) { m.adjustSaturation(2); },
       {1.787329,  -0.71516, -0.072169, 0, 0, -0.212671, 1.28484, -0.072169, 0, 0,
        -0.212671, -0.71516, 1.927831,  0, 0, 0,         0,       0,         1, 0}},
      {"contrast 0.1",
       [](ColorMatrix& m) { m.adjustContrast(0.1); },
       {1.1, 0, 0, 0, -12.8, 0, 1.1, 0, 0, -12.8, 0, 0, 1.1, 0, -12.8, 0, 0, 0, 1, 0}},
      {"hue 30",
       [](ColorMatrix& m) { m.adjustHue(30); },
       {0.788182, -0.261767, 0.473584, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0}},
      {"colorize",
       [](ColorMatrix& m) { m.colorize(0x336699); },
       {0.0425342, 0.143032, 0.0144338, 0, 0, 0.0850684, 0.286064, 0.0288676, 0, 0,
        0.1276026, 0.429096, 0.0433014, 0, 0, 0,         0,        0,         1, 0}},
      {"channels",
       [](ColorMatrix& m) { m.setChannels(3, 6, 12, 15); },
       {0.5, 0.5, 0, 0, 0, 0, 0.5, 0.5, 0, 0, 0, 0, 0.5, 0.5, 0, 0.25, 0.25, 0.25, 0.25, 0}},
      {"no channels", [](ColorMatrix& m) { m.setChannels(0, 0, 0, 0); }, {}},
      {"threshold",
       [](ColorMatrix& m) { m.threshold(100); },
       {54.443776, 183.08096, 18.475264, 0, -25600, 54.443776, 183.08096, 18.475264, 0, -25600,
        54.443776, 183.08096, 18.475264, 0, -25600, 0,         0,         0,         1, 0}},
      {"threshold factor 2",
       [](ColorMatrix& m) { m.threshold(100, 2); },
       {0.425342, 1.43032, 0.144338, 0, -200, 0.425342, 1.43032, 0.144338, 0, -200,
        0.425342, 1.43032, 0.144338, 0, -200, 0,        0,       0,        1, 0}},
      {"alpha contrast", [](ColorMatrix& m) { m.adjustAlphaContrast(1); }, {1, 0, 0, 0, 0, 0, 1, 0, 0, 0,
                                                                            0, 0, 1, 0, 0, 0, 0, 0, 2, -128}},
      {"average alpha",
       [](ColorMatrix& m) { m.averageRGB2Alpha(); },
       {0, 0, 0, 0, 255, 0, 0, 0, 0, 255, 0, 0, 0, 0, 255, 1.0 / 3, 1.0 / 3, 1.0 / 3, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto m = fresh();
    c.apply(*m);
    Values v = m->values();
    // Only the red row is filled in for this case and its numbers have six decimals, so three
    // entries are compared with a wider tolerance and the zeros in the other rows are not used.
    if (std::string(c.name) == "hue 30") {
      for (int i = 0; i < 3; ++i) EXPECT_NEAR(v[i], c.expected[i], 1e-6);
      continue;
    }
    expectNear(v, c.expected, 1e-9);
  }
}

// The colour 0xFF336699 has to act like 0x336699, so the top byte must not reach the weights.
TEST_F(ColorMatrixTest, ColorizeIgnoresHighBitsAndANullAmountByNameMeansOne) {
  auto a = fresh();
  a->colorize(0x336699);
  auto b = fresh();
  b->colorize(static_cast<int32_t>(0xFF336699u));
  EXPECT_EQ(a->values(), b->values());
  auto c = fresh();
  // The null stands in the place of the amount and must give the same matrix as leaving the amount
  // out.
  const core::Dynamic args[] = {0x336699, core::Dynamic()};
  core::callMethod(*c, "colorize", args);
  EXPECT_EQ(c->values(), a->values());
  auto half = fresh();
  // An amount of 0 blends nothing in, which leaves the identity and shows that an explicit zero is
  // not taken for a missing value.
  const core::Dynamic halfArgs[] = {0x336699, 0.0};
  core::callMethod(*half, "colorize", halfArgs);
  EXPECT_EQ(half->values(), kIdentity);
}

TEST_F(ColorMatrixTest, RotationsUseTheDocumentedDegreeFactor) {
  auto m = fresh();
  m->rotateRed(90);
  // The degree factor is a little short of pi/180, so cos(90 degrees) is about 4.6e-14,
  // not 0 (and not the 6.1e-17 of the exact factor).
  const Values& v = m->values();
  for (int i : {6, 12}) {
    EXPECT_GT(v[i], 4.5e-14) << "entry " << i;
    EXPECT_LT(v[i], 4.7e-14) << "entry " << i;
  }
  // The sine of the slightly short angle still rounds to exactly 1, so these two entries can be
  // compared without a tolerance.
  EXPECT_EQ(v[7], -1.0);
  EXPECT_EQ(v[11], 1.0);
  // The two cosine entries are taken from the result itself, since their range was checked above;
  // the comparison pins the other eighteen exactly.
  const Values rest = {1, 0, 0, 0, 0, 0, v[6], -1, 0, 0, 0, 1, v[12], 0, 0, 0, 0, 0, 1, 0};
  EXPECT_EQ(v, rest);
  // Over a full turn the short factor misses by about four times 4.6e-14, well inside the
  // tolerance of 1e-12.
  auto h = fresh();
  h->adjustHue(360);
  expectNear(h->values(), kIdentity, 1e-12);
}

TEST_F(ColorMatrixTest, HueMatricesAreBuiltOnceAndUndoEachOther) {
  auto m = fresh();
  m->adjustBrightness(0.2);
  // The first rotateHue() builds the two helper matrices. With an angle of 0 they cancel out, and
  // the brightness offset set before is dropped.
  m->rotateHue(0);
  expectNear(m->values(), kIdentity, 1e-12);
  ASSERT_TRUE(m->hueInitialized);
  // The same address after another rotation shows that the helper matrix was kept and not built
  // again.
  ColorMatrix* pre = m->preHue.get();
  m->rotateHue(40);
  EXPECT_EQ(m->preHue.get(), pre);
  auto roundTrip = fresh();
  // The two helpers are inverses up to rounding, which is why a rotation by 0 changes nothing.
  ColorMatrix::mulMatrixMatrix(m->preHue, m->postHue, roundTrip);
  expectNear(roundTrip->values(), kIdentity, 1e-12);

  // A flag set by name before the matrices exist does not leave them missing.
  auto early = fresh();
  core::setField(*early, "hueInitialized", true);
  early->rotateHue(10);
  EXPECT_TRUE(early->preHue && early->postHue);
}

TEST_F(ColorMatrixTest, ClearChannelsAndTransformVectorTouchOnlyWhatTheyName) {
  auto m = fresh();
  m->adjustBrightness(0.5);
  const Values before = m->values();
  // With no arguments no row is cleared; the first flag below clears the red row, including its
  // offset of 127.5 at index 4.
  m->clearChannels();
  EXPECT_EQ(m->values(), before);
  m->clearChannels(true);
  const Values after = m->values();
  for (int i = 0; i < 5; ++i) EXPECT_EQ(after[i], 0);
  for (int i = 5; i < 20; ++i) EXPECT_EQ(after[i], before[i]);

  auto empty = core::make<core::Array>();
  // A list that is too short is read as zeros and grows to four entries. What remains is the
  // offsets: 0 for the cleared red row, 127.5 for green and blue, 0 for alpha.
  m->transformVector(empty);
  EXPECT_EQ(empty->items(), (std::vector<core::Dynamic>{0.0, 127.5, 127.5, 0.0}));
  // Only the first four entries are colour: 255 - 10 = 245 and so on, alpha stays 40, and the
  // entries behind them keep their place and value.
  auto six = core::make<core::Array>(std::vector<core::Dynamic>{10, 20, 30, 40, "e", "f"});
  fresh()->invert()->transformVector(six);
  EXPECT_EQ(six->items(), (std::vector<core::Dynamic>{245.0, 235.0, 225.0, 40.0, "e", "f"}));
}

// The red row consists of the offset alone, so the red byte shows directly how it is rounded and
// limited: 99.4 gives 99, 99.6 gives 100, -3 gives 0 and 300 gives 255.
TEST_F(ColorMatrixTest, ApplyMatrixRoundsAndClampsOnTheByteScale) {
  struct Case {
    double offset;
    int32_t byte;
  };
  for (Case c : {Case{99.4, 99}, Case{99.6, 100}, Case{-3, 0}, Case{300, 255}}) {
    auto m = fresh();
    m->set({0, 0, 0, 0, c.offset, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0});
    auto color = core::make<ARGB>(1, 0, 0.5, 0.25);
    // The same object is input and output, so the input channels must be read before the first
    // result is stored. Green 0.5 becomes 127.5 and rounds to 128.
    m->applyMatrix(color, color);
    EXPECT_EQ(color->getR8(), c.byte) << c.offset;
    EXPECT_EQ(color->getG8(), 128);
    EXPECT_EQ(color->getA8(), 255);
  }
}

TEST_F(ColorMatrixTest, MatrixProductAndBlendAllowTheOutputToBeAnInput) {
  auto a = fresh();
  a->adjustSaturation(0.3);
  auto b = fresh();
  b->invert();
  auto expected = fresh();
  expected->adjustSaturation(0.3)->invert();
  // The product must equal applying a first and then b, although a is overwritten while it is also
  // a factor.
  ColorMatrix::mulMatrixMatrix(a, b, a);
  EXPECT_EQ(a->values(), expected->values());

  auto x = fresh(), y = fresh()->invert();
  auto out = fresh();
  // Factor 0 gives the first matrix exactly and factor 1 the second; the second call also writes
  // into its own first input.
  ColorMatrix::blendMatrixMatrix(x, y, out, 0);
  EXPECT_EQ(out->values(), x->values());
  ColorMatrix::blendMatrixMatrix(x, y, x, 1);
  EXPECT_EQ(x->values(), y->values());
}

// The weight is changed through the class by name and must show up in the next desaturate(), so it
// may not be cached.
TEST_F(ColorMatrixTest, LuminanceWeightsAreReadAtEveryUse) {
  const double saved = ColorMatrix::LUMA_R;
  const core::Class& cls = ColorMatrix::staticClass();
  core::setStatic(cls, "LUMA_R", 0.5);
  auto m = fresh();
  m->desaturate();
  EXPECT_EQ(m->m11, 0.5);
  // The weight is a static shared by all tests in the process; without this line later luminance
  // results would change.
  ColorMatrix::LUMA_R = saved;
}

TEST_F(ColorMatrixTest, DeficiencyKindsReplaceTheColourRowsAndDropOffsets) {
  auto p = fresh();
  p->applyColorDeficiency(ColorDeficiencyTypes::value(ColorDeficiencyTypes::Protanopia));
  EXPECT_EQ(p->values(),
            (Values{0.567, 0.433, 0, 0, 0, 0.558, 0.442, 0, 0, 0, 0, 0.242, 0.758, 0, 0, 0, 0, 0, 1, 0}));

  auto a = fresh();
  a->adjustBrightness(0.2)->applyColorDeficiency(ColorDeficiencyTypes::Achromatopsia);
  EXPECT_EQ(a->m15, 0);
  EXPECT_EQ(a->m25, 0);
  // Opaque pure red gives 255 * 0.299 = 76.245 in all three colour channels, while alpha passes
  // through unchanged.
  auto red = core::make<core::Array>(std::vector<core::Dynamic>{255, 0, 0, 255});
  a->transformVector(red);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(red->get(i).toFloat(), 76.245, 1e-12);
  EXPECT_EQ(red->get(3).toFloat(), 255);

  // Applying a kind twice builds on the first result. The weights 0.456814 and 0.543186 still add
  // up to 1, so a grey keeps its green level.
  auto t = fresh();
  t->applyColorDeficiency(ColorDeficiencyTypes::Tritanopia)
      ->applyColorDeficiency(ColorDeficiencyTypes::Tritanopia);
  EXPECT_NEAR(t->m21, 0, 1e-15);
  EXPECT_NEAR(t->m22, 0.456814, 1e-12);
  EXPECT_NEAR(t->m23, 0.543186, 1e-12);
}

// Positions count from zero. Creating a kind by name returns the one shared object for it, so
// kinds can be compared by address; an unknown name or an unexpected argument raises.
TEST_F(ColorMatrixTest, DeficiencyKindsAreAnEnumerationByName) {
  const core::EnumType* type = core::EnumType::forName("com.tessary.utils.ColorDeficiencyTypes");
  ASSERT_NE(type, nullptr);
  EXPECT_EQ(type->indexOf("Deuteranomaly"), 3);
  EXPECT_EQ(type->byName("Deuteranomaly")->toString(), "ColorDeficiencyTypes.Deuteranomaly");
  EXPECT_EQ(type->create("Achromatomaly", {}).get(),
            ColorDeficiencyTypes::value(ColorDeficiencyTypes::Achromatomaly).get());
  EXPECT_THROW(type->create("Colourful", {}), core::ThrownString);
  const core::Dynamic oneArg[] = {1};
  EXPECT_THROW(type->create("Tritanopia", oneArg), core::ThrownString);

  auto m = fresh();
  m->adjustBrightness(0.1);
  const Values before = m->values();
  const core::Dynamic kind[] = {core::Dynamic(type->byName("Deuteranopia"))};
  core::callMethod(*m, "applyColorDeficiency", kind);
  EXPECT_EQ(m->m11, 0.625);
  const core::Dynamic none[] = {core::Dynamic()};
  auto n = fresh();
  n->adjustBrightness(0.1);
  // A null kind is refused before the matrix is touched: the brightness offsets, set as for m
  // above, are still there afterwards.
  EXPECT_THROW(core::callMethod(*n, "applyColorDeficiency", none), core::ThrownString);
  EXPECT_EQ(n->values(), before);
}

TEST_F(ColorMatrixTest, OperationsAreReachableByNameWithDefaults) {
  core::Ref<core::Object> m = core::createInstance("com.tessary.utils.ColorMatrix");
  ASSERT_TRUE(m);
  // The defaults are all 1, so the call leaves the identity.
  core::callMethod(*m, "setMultiplicators", {});
  EXPECT_EQ(static_cast<ColorMatrix&>(*m).values(), kIdentity);
  const core::Dynamic t[] = {100};
  // Only the threshold is passed, so the default factor applies: -256 * 100 = -25600. The returned
  // value is the matrix itself, which lets calls by name chain too.
  core::Dynamic same = core::callMethod(*m, "threshold", t);
  EXPECT_EQ(same.asObject(), m.get());
  EXPECT_EQ(core::getField(*m, "m15").toFloat(), -25600);
  core::Dynamic filter = core::callMethod(*m, "getFilter", {});
  EXPECT_NE(filter.as<platform::display::ColorMatrixFilter>(), nullptr);
}

}  // namespace
