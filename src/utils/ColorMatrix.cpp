/*
 * Builds colour transforms as 4 by 5 matrices and runs them over colours. Each row yields one
 * output channel (red, green, blue, alpha) from four source weights and an offset on the 0..255
 * scale; Values carries the same twenty numbers in row order. The adjusting methods work out a
 * matrix and pass it to apply, returning a reference for chaining. Matrix products do not commute,
 * so the order of steps matters. applyMatrix, transformVector and getFilter put the result to use.
 * Hue rotation also needs two helper matrices, which initHue makes on first use.
 */
#include "utils/ColorMatrix.h"

#include <bit>
#include <cmath>

#include "core/ClassBuilder.h"
#include "platform/display/ColorMatrixFilter.h"
#include "utils/ARGB.h"
#include "utils/NullAccess.h"
#include "utils/RGB.h"
#include "utils/Utils.h"

namespace com::tessary::utils {

DD_DEFINE_CLASS(ColorMatrix, "com.tessary.utils.ColorMatrix")

double ColorMatrix::LUMA_R = 0.212671;
// The three LUMA weights add up to 1, which lets the methods below keep greys unchanged. They are
// variables registered by name, so a new value affects later calls but not matrices already built.
double ColorMatrix::LUMA_G = 0.71516;
double ColorMatrix::LUMA_B = 0.072169;
// This second set, also adding up to 1, is read by initHue alone.
double ColorMatrix::LUMA_R2 = 0.3086;
double ColorMatrix::LUMA_G2 = 0.6094;
double ColorMatrix::LUMA_B2 = 0.082;
double ColorMatrix::INV3 = 1.0 / 3.0;

namespace {

// Degrees to radians. It differs from pi / 180 by about 5e-16, so putting in the exact constant
// would alter the last digits of results.
constexpr double kRad = 0.01745329251994278;

// The two angles that turn the grey axis onto the blue one for rotateHue.
// Of the four sign choices this one keeps greys closest to grey; postHue
// applies the opposite angles in reverse order, so it undoes preHue exactly.
constexpr double kHueRedAngle = -45;
constexpr double kHueGreenAngle = 39.182655;

using Values = ColorMatrix::Values;

constexpr Values kIdentity = {1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0};

// M·A over M's four colour columns, into a temporary.
Values product(const Values& m, const Values& a) {
  Values out;
  for (int r = 0; r < 4; ++r) {
    // A acts on the source colour first and M on its result. If M takes red from green and A
    // halves green, the new red is half the source green; in the other order it would be the full
    // green.
    const double* row = &m[r * 5];
    for (int k = 0; k < 5; ++k)
      out[r * 5 + k] = row[0] * a[k] + row[1] * a[5 + k] + row[2] * a[10 + k] + row[3] * a[15 + k];
  }
  return out;
}

Values fromArgs(core::Args a) {
  // Reads twenty arguments in the order m11 to m15, m21 and so on to m45.
  Values v;
  for (size_t i = 0; i < 20; ++i) v[i] = core::arg(a, i).toFloat();
  return v;
}

// A row of weights 1/n over the source channels named by the mask.
void channelRow(double* row, int32_t mask) {
  // Bits 0 to 3 stand for red, green, blue and alpha; higher bits are ignored. Mask 3 gives n = 2
  // and the row 0.5, 0.5, 0, 0, 0.
  const int n = std::popcount(static_cast<uint32_t>(mask) & 0xFu);
  for (int c = 0; c < 5; ++c) row[c] = 0;
  // An empty mask leaves a row of zeros and avoids dividing by zero.
  if (n == 0) return;
  const double w = 1.0 / n;
  for (int c = 0; c < 4; ++c)
    if (mask & (1 << c)) row[c] = w;
}

}  // namespace

void ColorMatrix::registerClass() {
  using CM = ColorMatrix;
  core::ClassBuilder<CM> b(staticClass());
  // The lists in braces are defaults for trailing parameters, so threshold called by name with one
  // argument uses a factor of 256.
  b.ctor<>()
      .field("m11", &CM::m11)
      .field("m12", &CM::m12)
      .field("m13", &CM::m13)
      .field("m14", &CM::m14)
      .field("m15", &CM::m15)
      .field("m21", &CM::m21)
      .field("m22", &CM::m22)
      .field("m23", &CM::m23)
      .field("m24", &CM::m24)
      .field("m25", &CM::m25)
      .field("m31", &CM::m31)
      .field("m32", &CM::m32)
      .field("m33", &CM::m33)
      .field("m34", &CM::m34)
      .field("m35", &CM::m35)
      .field("m41", &CM::m41)
      .field("m42", &CM::m42)
      .field("m43", &CM::m43)
      .field("m44", &CM::m44)
      .field("m45", &CM::m45)
      .field("matrix", &CM::matrix)
      .field("preHue", &CM::preHue)
      .field("postHue", &CM::postHue)
      .field("hueInitialized", &CM::hueInitialized)
      .staticField("LUMA_R", &LUMA_R)
      .staticField("LUMA_G", &LUMA_G)
      .staticField("LUMA_B", &LUMA_B)
      .staticField("LUMA_R2", &LUMA_R2)
      .staticField("LUMA_G2", &LUMA_G2)
      .staticField("LUMA_B2", &LUMA_B2)
      .staticField("INV3", &INV3)
      .method("invert", &CM::invert)
      .method("adjustSaturation", &CM::adjustSaturation)
      .method("adjustBrightnessRGB", &CM::adjustBrightnessRGB)
      .method("adjustBrightness", &CM::adjustBrightness)
      .method("adjustContrastRGB", &CM::adjustContrastRGB)
      .method("adjustContrast", &CM::adjustContrast)
      .method("adjustHue", &CM::adjustHue)
      .method("luminance2Alpha", &CM::luminance2Alpha)
      .method("adjustAlphaContrast", &CM::adjustAlphaContrast)
      .dynamicMethod("colorize",
                     [](CM& m, core::Args a) {
                       // A null amount means full tint; 0 is a real value and leaves colours as
                       // they are.
                       const core::Dynamic& amount = core::arg(a, 1);
                       return core::Dynamic(
                           m.colorize(core::arg(a, 0).toInt(), amount.isNull() ? 1.0 : amount.toFloat()));
                     })
      .method("setChannels", &CM::setChannels, {1, 2, 4, 8})
      .method("average", &CM::average, {0.33333333, 0.33333333, 0.33333333})
      .method("threshold", &CM::threshold, {256})
      .method("desaturate", &CM::desaturate)
      .method("setMultiplicators", &CM::setMultiplicators, {1, 1, 1, 1})
      .method("thresholdAlpha", &CM::thresholdAlpha, {256})
      .method("averageRGB2Alpha", &CM::averageRGB2Alpha)
      .method("invertAlpha", &CM::invertAlpha)
      .method("rgb2Alpha", &CM::rgb2Alpha)
      .method("setAlpha", &CM::setAlpha)
      .method("rotateRed", &CM::rotateRed)
      .method("rotateGreen", &CM::rotateGreen)
      .method("rotateBlue", &CM::rotateBlue)
      .method("shearRed", &CM::shearRed)
      .method("shearGreen", &CM::shearGreen)
      .method("shearBlue", &CM::shearBlue)
      .dynamicMethod("applyColorDeficiency",
                     [](CM& m, core::Args a) {
                       // The method is overloaded; by name it is the one taking an enumeration
                       // value that is called.
                       return core::Dynamic(m.applyColorDeficiency(core::arg(a, 0).asRef<core::EnumValue>()));
                     })
      .method("identity", &CM::identity)
      .method("clearChannels", &CM::clearChannels, {false, false, false, false})
      .dynamicMethod("set",
                     [](CM& m, core::Args a) {
                       // Hands back an empty Dynamic, so set and mul cannot be chained by name
                       // like the adjusting methods.
                       m.set(fromArgs(a));
                       return core::Dynamic();
                     })
      .dynamicMethod("mul",
                     [](CM& m, core::Args a) {
                       m.mul(fromArgs(a));
                       return core::Dynamic();
                     })
      .method("rotateHue", &CM::rotateHue)
      .method("initHue", &CM::initHue)
      .method("transformVector", &CM::transformVector)
      .method("applyMatrix", &CM::applyMatrix)
      .method("toArray", &CM::toArray)
      .method("getFilter", &CM::getFilter)
      .staticMethod("mulMatrixMatrix", &CM::mulMatrixMatrix)
      .staticMethod("blendMatrixMatrix", &CM::blendMatrixMatrix);
}

Values ColorMatrix::values() const {
  // product, toArray and getFilter depend on this order, which assign mirrors: the index is 5 *
  // (row - 1) + (column - 1), so m34 sits at 13.
  return {m11, m12, m13, m14, m15, m21, m22, m23, m24, m25, m31, m32, m33, m34, m35, m41, m42, m43, m44, m45};
}

void ColorMatrix::assign(const Values& v) {
  m11 = v[0], m12 = v[1], m13 = v[2], m14 = v[3], m15 = v[4];
  m21 = v[5], m22 = v[6], m23 = v[7], m24 = v[8], m25 = v[9];
  m31 = v[10], m32 = v[11], m33 = v[12], m34 = v[13], m35 = v[14];
  m41 = v[15], m42 = v[16], m43 = v[17], m44 = v[18], m45 = v[19];
}

void ColorMatrix::set(const Values& v) {
  assign(v);
}

void ColorMatrix::mul(const Values& a) {
  // The argument goes on the right, so it acts on a colour before what this matrix already holds.
  assign(product(values(), a));
}

core::Ref<ColorMatrix> ColorMatrix::invert() {
  // Gives 255 - x for each colour channel: 200 becomes 55. Alpha is kept.
  return apply({-1, 0, 0, 0, 255, 0, -1, 0, 0, 255, 0, 0, -1, 0, 255, 0, 0, 0, 1, 0});
}

// Blends each channel with the luminance: s = 1 changes nothing, 0 gives grey and more than 1
// strengthens colour. Rows add up to 1, so greys stay put. With s = 0.5, pure red 255 becomes
// about 155 red and 27 green.
core::Ref<ColorMatrix> ColorMatrix::adjustSaturation(double s) {
  const double i = 1 - s;
  const double r = i * LUMA_R, g = i * LUMA_G, b = i * LUMA_B;
  return apply({r + s, g, b, 0, 0, r, g + s, b, 0, 0, r, g, b + s, 0, 0, 0, 0, 0, 1, 0});
}

core::Ref<ColorMatrix> ColorMatrix::adjustBrightnessRGB(double r, double g, double b) {
  // Amounts are fractions of the full range: 0.1 adds 25.5 to a channel.
  return apply({1, 0, 0, 0, r * 255, 0, 1, 0, 0, g * 255, 0, 0, 1, 0, b * 255, 0, 0, 0, 1, 0});
}

core::Ref<ColorMatrix> ColorMatrix::adjustBrightness(double v) {
  return adjustBrightnessRGB(v, v, v);
}

core::Ref<ColorMatrix> ColorMatrix::adjustContrastRGB(double r, double g, double b) {
  // The offset keeps 128 fixed while values spread around it. With 0.5 the slope is 1.5 and the
  // offset -64, so 200 becomes 236 and 56 becomes 20. An amount of -1 flattens everything to 128.
  const double sr = 1 + r, sg = 1 + g, sb = 1 + b;
  return apply(
      {sr, 0, 0, 0, 128 * (1 - sr), 0, sg, 0, 0, 128 * (1 - sg), 0, 0, sb, 0, 128 * (1 - sb), 0, 0, 0, 1, 0});
}

core::Ref<ColorMatrix> ColorMatrix::adjustContrast(double v) {
  return adjustContrastRGB(v, v, v);
}

core::Ref<ColorMatrix> ColorMatrix::adjustHue(double degrees) {
  const double c = std::cos(degrees * kRad), s = std::sin(degrees * kRad);
  const double R = LUMA_R, G = LUMA_G, B = LUMA_B;
  // At 0 degrees this is the identity. The sine terms of a row cancel (0.143 + 0.14 - 0.283 = 0),
  // which keeps greys unchanged. Those three numbers are fixed and do not follow a change to the
  // LUMA fields.
  return apply({R + c * (1 - R) - s * R,
                G - c * G - s * G,
                B - c * B + s * (1 - B),
                0,
                0,  //
                R - c * R + 0.143 * s,
                G + c * (1 - G) + 0.14 * s,
                B - c * B - 0.283 * s,
                0,
                0,  //
                R - c * R - s * (1 - R),
                G - c * G + s * G,
                B + c * (1 - B) + s * B,
                0,
                0,  //
                0,
                0,
                0,
                1,
                0});
}

core::Ref<ColorMatrix> ColorMatrix::luminance2Alpha() {
  // Colour becomes white and alpha the luminance; the source alpha is ignored. Pure green 255
  // gives an alpha of about 182.
  return apply({0, 0, 0, 0, 255, 0, 0, 0, 0, 255, 0, 0, 0, 0, 255, LUMA_R, LUMA_G, LUMA_B, 0, 0});
}

core::Ref<ColorMatrix> ColorMatrix::adjustAlphaContrast(double v) {
  // Contrast around 128 for alpha alone: with v = 1, alpha 100 becomes 200 - 128 = 72.
  return apply({1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1 + v, 128 * (1 - (1 + v))});
}

// Mixes the source, weighted 1 - amount, with its luminance times the tint. For 0xFF0000 at amount
// 1, the red output is the luminance and the green and blue rows are zero.
core::Ref<ColorMatrix> ColorMatrix::colorize(int32_t rgb, double amount) {
  const double r = RGB::fromByte(rgb >> 16), g = RGB::fromByte(rgb >> 8), b = RGB::fromByte(rgb);
  const double i = 1 - amount;
  return apply({i + amount * r * LUMA_R,
                amount * r * LUMA_G,
                amount * r * LUMA_B,
                0,
                0,  //
                amount * g * LUMA_R,
                i + amount * g * LUMA_G,
                amount * g * LUMA_B,
                0,
                0,  //
                amount * b * LUMA_R,
                amount * b * LUMA_G,
                i + amount * b * LUMA_B,
                0,
                0,  //
                0,
                0,
                0,
                1,
                0});
}

// Each argument is a mask of the source channels averaged into that output. The registered
// defaults 1, 2, 4, 8 give the identity; 4, 2, 1, 8 swaps red and blue.
core::Ref<ColorMatrix> ColorMatrix::setChannels(int32_t r, int32_t g, int32_t b, int32_t a) {
  Values m;
  channelRow(&m[0], r);
  channelRow(&m[5], g);
  channelRow(&m[10], b);
  channelRow(&m[15], a);
  return apply(m);
}

// Weights that add up to 1 keep white white; a smaller sum darkens the grey.
core::Ref<ColorMatrix> ColorMatrix::average(double r, double g, double b) {
  return apply({r, g, b, 0, 0, r, g, b, 0, 0, r, g, b, 0, 0, 0, 0, 0, 1, 0});
}

core::Ref<ColorMatrix> ColorMatrix::threshold(double t, double factor) {
  // Computes factor * (luminance - t). With t = 128 and factor 256, luminance 127 gives -256 and
  // 129 gives 256, which applyMatrix clamps to 0 and 255; values in between form a short ramp.
  const double r = LUMA_R * factor, g = LUMA_G * factor, b = LUMA_B * factor, o = -factor * t;
  return apply({r, g, b, 0, o, r, g, b, 0, o, r, g, b, 0, o, 0, 0, 0, 1, 0});
}

// Same matrix as adjustSaturation(0).
core::Ref<ColorMatrix> ColorMatrix::desaturate() {
  const double r = LUMA_R, g = LUMA_G, b = LUMA_B;
  return apply({r, g, b, 0, 0, r, g, b, 0, 0, r, g, b, 0, 0, 0, 0, 0, 1, 0});
}

core::Ref<ColorMatrix> ColorMatrix::setMultiplicators(double r, double g, double b, double a) {
  return apply({r, 0, 0, 0, 0, 0, g, 0, 0, 0, 0, 0, b, 0, 0, 0, 0, 0, a, 0});
}

core::Ref<ColorMatrix> ColorMatrix::thresholdAlpha(double t, double factor) {
  // The same ramp as in threshold, on alpha; colour passes through.
  return apply({1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, factor, -factor * t});
}

core::Ref<ColorMatrix> ColorMatrix::averageRGB2Alpha() {
  // Like luminance2Alpha, but with the three channels weighted equally through INV3.
  return apply({0, 0, 0, 0, 255, 0, 0, 0, 0, 255, 0, 0, 0, 0, 255, INV3, INV3, INV3, 0, 0});
}

core::Ref<ColorMatrix> ColorMatrix::invertAlpha() {
  return apply({1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, -1, 255});
}

core::Ref<ColorMatrix> ColorMatrix::rgb2Alpha(double r, double g, double b) {
  // The caller's weights are used as given; a sum of 1 maps white to full alpha.
  return apply({0, 0, 0, 0, 255, 0, 0, 0, 0, 255, 0, 0, 0, 0, 255, r, g, b, 0, 0});
}

core::Ref<ColorMatrix> ColorMatrix::setAlpha(double a) {
  Values m = kIdentity;
  // Index 18 is m44, so this scales the alpha instead of fixing it: with 0.5, 200 becomes 100.
  m[18] = a;
  return apply(m);
}

core::Ref<ColorMatrix> ColorMatrix::rotateRed(double degrees) {
  const double c = std::cos(degrees * kRad), s = std::sin(degrees * kRad);
  // Red is the axis. At 90 degrees source green goes to blue, and source blue goes to green
  // negated.
  return apply({1, 0, 0, 0, 0, 0, c, -s, 0, 0, 0, s, c, 0, 0, 0, 0, 0, 1, 0});
}

core::Ref<ColorMatrix> ColorMatrix::rotateGreen(double degrees) {
  const double c = std::cos(degrees * kRad), s = std::sin(degrees * kRad);
  // The minus sign sits in the lower row here, so at 90 degrees source blue goes to red and source
  // red to blue negated.
  return apply({c, 0, s, 0, 0, 0, 1, 0, 0, 0, -s, 0, c, 0, 0, 0, 0, 0, 1, 0});
}

core::Ref<ColorMatrix> ColorMatrix::rotateBlue(double degrees) {
  const double c = std::cos(degrees * kRad), s = std::sin(degrees * kRad);
  // At 90 degrees source red goes to green, and source green to red negated.
  return apply({c, -s, 0, 0, 0, s, c, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0});
}

core::Ref<ColorMatrix> ColorMatrix::shearRed(double x, double y) {
  // Adds x times green and y times blue to red. In the three shears the same call with negated
  // amounts is the inverse.
  return apply({1, x, y, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0});
}

core::Ref<ColorMatrix> ColorMatrix::shearGreen(double x, double y) {
  return apply({1, 0, 0, 0, 0, x, 1, y, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0});
}

core::Ref<ColorMatrix> ColorMatrix::shearBlue(double x, double y) {
  return apply({1, 0, 0, 0, 0, 0, 1, 0, 0, 0, x, y, 1, 0, 0, 0, 0, 0, 1, 0});
}

core::Ref<ColorMatrix> ColorMatrix::applyColorDeficiency(const core::Ref<core::EnumValue>& kind) {
  // Checked before the index is used as a Kind, since the index of another enumeration could pick
  // an unrelated matrix.
  if (!kind || &kind->type() != &ColorDeficiencyTypes::type()) throwNullAccess();
  return applyColorDeficiency(static_cast<ColorDeficiencyTypes::Kind>(kind->index()));
}

core::Ref<ColorMatrix> ColorMatrix::applyColorDeficiency(ColorDeficiencyTypes::Kind kind) {
  const auto& s = ColorDeficiencyTypes::matrix(kind);
  // Widens the 3 by 3 matrix with zero offsets and an untouched alpha row.
  return apply({s[0], s[1], s[2], 0, 0, s[3], s[4], s[5], 0, 0, s[6], s[7], s[8], 0, 0, 0, 0, 0, 1, 0});
}

core::Ref<ColorMatrix> ColorMatrix::identity() {
  // Overwrites the fields directly, so all earlier adjustments are dropped.
  assign(kIdentity);
  return self();
}

core::Ref<ColorMatrix> ColorMatrix::clearChannels(bool red, bool green, bool blue, bool alpha) {
  // Zeroes whole output rows, offset included, in the current matrix. A cleared red outputs 0, yet
  // source red can still feed green or blue.
  Values v = values();
  const bool clear[4] = {red, green, blue, alpha};
  for (int r = 0; r < 4; ++r)
    if (clear[r])
      for (int k = 0; k < 5; ++k) v[r * 5 + k] = 0;
  assign(v);
  return self();
}

core::Ref<ColorMatrix> ColorMatrix::rotateHue(double degrees) {
  // Must come first, as the two products below read preHue and postHue. The last factor sits
  // rightmost, so a source colour meets postHue first.
  initHue();
  mul(preHue->values());
  rotateBlue(degrees);
  mul(postHue->values());
  return self();
}

void ColorMatrix::initHue() {
  // Also repairs a matrix whose hueInitialized was set by name before the
  // hue matrices existed.
  if (hueInitialized && preHue && postHue) return;
  // From here on the pair is kept: later changes to LUMA_R2, LUMA_G2 or LUMA_B2 have no effect on
  // this object.
  hueInitialized = true;
  auto pre = core::make<ColorMatrix>();
  pre->rotateRed(kHueRedAngle);
  pre->rotateGreen(kHueGreenAngle);
  auto lum = core::make<core::Array>(std::vector<core::Dynamic>{LUMA_R2, LUMA_G2, LUMA_B2, 1.0});
  // Overwrites lum in place, so the ratios below come from the rotated weights and not from the
  // LUMA values.
  pre->transformVector(lum);
  const double red = lum->get(0).toFloat() / lum->get(2).toFloat();
  const double green = lum->get(1).toFloat() / lum->get(2).toFloat();
  pre->shearBlue(red, green);
  auto post = core::make<ColorMatrix>();
  // Undoes the shear first and then the two rotations, the reverse of how pre was built.
  post->shearBlue(-red, -green);
  post->rotateGreen(-kHueGreenAngle);
  post->rotateRed(-kHueRedAngle);
  // A helper already set by name is kept; just the absent one is filled in.
  if (!preHue) preHue = pre;
  if (!postHue) postHue = post;
}

core::Ref<core::Array> ColorMatrix::transformVector(core::Ref<core::Array> list) const {
  core::Array& v = deref(list.get());
  // All four inputs are read before the first write, because the results go back into the same
  // list. They are neither rounded nor clamped.
  const double R = v.get(0).toFloat(), G = v.get(1).toFloat(), B = v.get(2).toFloat(), A = v.get(3).toFloat();
  v.set(0, m11 * R + m12 * G + m13 * B + m14 * A + m15);
  v.set(1, m21 * R + m22 * G + m23 * B + m24 * A + m25);
  v.set(2, m31 * R + m32 * G + m33 * B + m34 * A + m35);
  v.set(3, m41 * R + m42 * G + m43 * B + m44 * A + m45);
  return list;
}

core::Ref<ARGB> ColorMatrix::applyMatrix(core::Ref<ARGB> source, core::Ref<ARGB> target) const {
  const ARGB& src = deref(source.get());
  ARGB& dst = deref(target.get());
  // Offsets are on the 0..255 scale, so the fractional channels are brought to it first.
  const double R = src.r * 255, G = src.g * 255, B = src.b * 255, A = src.a * 255;
  auto channel = [](double v) {
    // The 0.5 added by the callers turns truncation into rounding: 99.7 becomes 100.2 and then
    // 100. Clamping follows, so -40 ends at 0 and 300 at 255.
    const int32_t rounded = core::truncToInt(v);
    return RGB::fromByte(core::truncToInt(Utils::clamp(rounded, 0, 255)));
  };
  const double r = channel(m11 * R + m12 * G + m13 * B + m14 * A + 0.5 + m15);
  const double g = channel(m21 * R + m22 * G + m23 * B + m24 * A + 0.5 + m25);
  const double b = channel(m31 * R + m32 * G + m33 * B + m34 * A + 0.5 + m35);
  const double a = channel(m41 * R + m42 * G + m43 * B + m44 * A + 0.5 + m45);
  // Written after all four are computed, so source and target may be the same colour.
  dst.r = r;
  dst.g = g;
  dst.b = b;
  dst.a = a;
  return target;
}

core::Ref<core::Array> ColorMatrix::toArray(core::Ref<core::Array> list) const {
  core::Array& out = deref(list.get());
  const Values v = values();
  // Fills entries 0 to 19 of the caller's list, which is also what is returned.
  for (int i = 0; i < 20; ++i) out.set(i, v[i]);
  return list;
}

core::Ref<platform::display::ColorMatrixFilter> ColorMatrix::getFilter() {
  // Refreshes the matrix field for readers by name; the filter is built from the fields
  // themselves, not from that list.
  toArray(matrix);
  return core::make<platform::display::ColorMatrixFilter>(values());
}

core::Ref<ColorMatrix> ColorMatrix::mulMatrixMatrix(core::Ref<ColorMatrix> a, core::Ref<ColorMatrix> b,
                                                    core::Ref<ColorMatrix> out) {
  // The product is finished before out is written, so out may be a or b. b acts on the colour
  // first.
  const Values result = product(deref(a.get()).values(), deref(b.get()).values());
  deref(out.get()).assign(result);
  return out;
}

core::Ref<ColorMatrix> ColorMatrix::blendMatrixMatrix(core::Ref<ColorMatrix> a, core::Ref<ColorMatrix> b,
                                                      core::Ref<ColorMatrix> out, double amount) {
  const Values va = deref(a.get()).values(), vb = deref(b.get()).values();
  Values result;
  // Amount 0 gives a and 1 gives b; entries 1 and 3 at 0.25 blend to 1.5. Values outside 0..1
  // extrapolate.
  for (int i = 0; i < 20; ++i) result[i] = va[i] * (1 - amount) + vb[i] * amount;
  deref(out.get()).assign(result);
  return out;
}

}  // namespace com::tessary::utils
