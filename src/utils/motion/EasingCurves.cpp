/*
 * Evaluates the easing curves, each as a pure function of t that reads no member or global state,
 * so a shared instance gives the same answer in any order of calls. Apart from rounding, each
 * curve maps 0 to 0 and 1 to 1. The two-part curves double t, use one half-size curve below 0.5
 * and another from there on, and rely on both parts meeting at 0.5. The bounce classes call
 * BounceOut::bounce; the other classes stand alone. Each registerClass names EasingFunction as
 * parent and offers a constructor without arguments.
 */
#include "utils/motion/EasingCurves.h"

#include <cmath>

#include "core/ClassBuilder.h"

namespace com::tessary::utils::motion {

DD_DEFINE_CLASS(Linear, "com.tessary.utils.motion.Linear")

void Linear::registerClass() {
  core::ClassBuilder<Linear>(staticClass()).parent<EasingFunction>().ctor<>();
}

double Linear::apply(double t) const {
  return t;
}

DD_DEFINE_CLASS(SineIn, "com.tessary.utils.motion.SineIn")

void SineIn::registerClass() {
  core::ClassBuilder<SineIn>(staticClass()).parent<EasingFunction>().ctor<>();
}

double SineIn::apply(double t) const {
  // The end tests in the sine curves return exact values without a trigonometric call.
  if (t == 0) return 0;
  if (t == 1) return 1;
  // A quarter of a cosine wave: t = 0.5 gives 1 - 0.707, about 0.293.
  return 1 - std::cos(t * 1.5707963267948966);
}

DD_DEFINE_CLASS(SineOut, "com.tessary.utils.motion.SineOut")

void SineOut::registerClass() {
  core::ClassBuilder<SineOut>(staticClass()).parent<EasingFunction>().ctor<>();
}

double SineOut::apply(double t) const {
  if (t == 0) return 0;
  if (t == 1) return 1;
  // The rising quarter of a sine wave: t = 0.5 gives about 0.707.
  return std::sin(t * 1.5707963267948966);
}

DD_DEFINE_CLASS(SineInOut, "com.tessary.utils.motion.SineInOut")

void SineInOut::registerClass() {
  core::ClassBuilder<SineInOut>(staticClass()).parent<EasingFunction>().ctor<>();
}

double SineInOut::apply(double t) const {
  if (t == 0) return 0;
  if (t == 1) return 1;
  // Half a cosine wave, flipped and scaled to 0..1, so no split is needed: t = 0.25 gives about
  // 0.146.
  return (std::cos(t * 3.141592653589793) - 1) * (-0.5);
}

DD_DEFINE_CLASS(SineOutIn, "com.tessary.utils.motion.SineOutIn")

void SineOutIn::registerClass() {
  core::ClassBuilder<SineOutIn>(staticClass()).parent<EasingFunction>().ctor<>();
}

double SineOutIn::apply(double t) const {
  if (t == 0) return 0;
  if (t == 1) return 1;
  // t = 0.25 gives about 0.354 here; the branch below gives the mirrored 0.646 for t = 0.75.
  if (t < 0.5) return std::sin((t + t) * 1.5707963267948966) * 0.5;
  return std::cos(((t + t) - 1) * 1.5707963267948966) * (-0.5) + 1;
}

DD_DEFINE_CLASS(QuadIn, "com.tessary.utils.motion.QuadIn")

void QuadIn::registerClass() {
  core::ClassBuilder<QuadIn>(staticClass()).parent<EasingFunction>().ctor<>();
}

double QuadIn::apply(double t) const {
  return t * t;
}

DD_DEFINE_CLASS(QuadOut, "com.tessary.utils.motion.QuadOut")

void QuadOut::registerClass() {
  core::ClassBuilder<QuadOut>(staticClass()).parent<EasingFunction>().ctor<>();
}

double QuadOut::apply(double t) const {
  // Equals 1 - (1 - t) squared, so t = 0.5 gives 0.75.
  return -(t * (t - 2));
}

DD_DEFINE_CLASS(QuadInOut, "com.tessary.utils.motion.QuadInOut")

void QuadInOut::registerClass() {
  core::ClassBuilder<QuadInOut>(staticClass()).parent<EasingFunction>().ctor<>();
}

double QuadInOut::apply(double t) const {
  if (t < 0.5) return (t + t) * t;
  const double u = t - 1;
  // u is negative here, but squaring drops the sign: t = 0.75 gives 1 - 0.125 = 0.875.
  return 1 - (u * u + u * u);
}

DD_DEFINE_CLASS(QuadOutIn, "com.tessary.utils.motion.QuadOutIn")

void QuadOutIn::registerClass() {
  core::ClassBuilder<QuadOutIn>(staticClass()).parent<EasingFunction>().ctor<>();
}

double QuadOutIn::apply(double t) const {
  // Half of quadOut at doubled t: t = 0.25 gives -1.5 * -0.25 = 0.375. An even power loses the
  // sign of its base, so the two halves need separate formulas.
  if (t < 0.5) return ((t + t) - 2) * (-0.5 * (t + t));
  const double u = (t + t) - 1;
  return u * 0.5 * u + 0.5;
}

DD_DEFINE_CLASS(CubicIn, "com.tessary.utils.motion.CubicIn")

void CubicIn::registerClass() {
  core::ClassBuilder<CubicIn>(staticClass()).parent<EasingFunction>().ctor<>();
}

double CubicIn::apply(double t) const {
  return t * t * t;
}

DD_DEFINE_CLASS(CubicOut, "com.tessary.utils.motion.CubicOut")

void CubicOut::registerClass() {
  core::ClassBuilder<CubicOut>(staticClass()).parent<EasingFunction>().ctor<>();
}

double CubicOut::apply(double t) const {
  const double u = t - 1;
  // u runs from -1 to 0 and its cube stays negative, so adding 1 lifts the curve to 0..1.
  return u * u * u + 1;
}

DD_DEFINE_CLASS(CubicInOut, "com.tessary.utils.motion.CubicInOut")

void CubicInOut::registerClass() {
  core::ClassBuilder<CubicInOut>(staticClass()).parent<EasingFunction>().ctor<>();
}

double CubicInOut::apply(double t) const {
  const double u = t + t;
  if (u < 1) return 0.5 * u * u * u;
  // Shifts the second half to -1..0, so that the cubic levels off at t = 1.
  const double v = u - 2;
  return (v * v * v + 2) * 0.5;
}

DD_DEFINE_CLASS(CubicOutIn, "com.tessary.utils.motion.CubicOutIn")

void CubicOutIn::registerClass() {
  core::ClassBuilder<CubicOutIn>(staticClass()).parent<EasingFunction>().ctor<>();
}

double CubicOutIn::apply(double t) const {
  const double u = (t + t) - 1;
  // One cubic centred on t = 0.5 covers both halves, because a negative u gives a negative cube.
  return (u * u * u + 1) * 0.5;
}

DD_DEFINE_CLASS(QuartIn, "com.tessary.utils.motion.QuartIn")

void QuartIn::registerClass() {
  core::ClassBuilder<QuartIn>(staticClass()).parent<EasingFunction>().ctor<>();
}

double QuartIn::apply(double t) const {
  return (t * t) * (t * t);
}

DD_DEFINE_CLASS(QuartOut, "com.tessary.utils.motion.QuartOut")

void QuartOut::registerClass() {
  core::ClassBuilder<QuartOut>(staticClass()).parent<EasingFunction>().ctor<>();
}

double QuartOut::apply(double t) const {
  const double u = t - 1;
  // The fourth power is positive on both sides of zero, so it is subtracted from 1: t = 0.5 gives
  // 0.9375.
  return 1 - (u * u) * (u * u);
}

DD_DEFINE_CLASS(QuartInOut, "com.tessary.utils.motion.QuartInOut")

void QuartInOut::registerClass() {
  core::ClassBuilder<QuartInOut>(staticClass()).parent<EasingFunction>().ctor<>();
}

double QuartInOut::apply(double t) const {
  const double u = t + t;
  if (u < 1) return 0.5 * (u * u) * (u * u);
  const double v = u - 2;
  // t = 0.75 gives v = -0.5 and (0.0625 - 2) * -0.5 = 0.96875, mirroring 0.03125 at t = 0.25.
  return ((v * v) * (v * v) - 2) * (-0.5);
}

DD_DEFINE_CLASS(QuartOutIn, "com.tessary.utils.motion.QuartOutIn")

void QuartOutIn::registerClass() {
  core::ClassBuilder<QuartOutIn>(staticClass()).parent<EasingFunction>().ctor<>();
}

double QuartOutIn::apply(double t) const {
  const double d = (t + t) - 1;
  const double w = d * d;
  // Restores the sign that the even power loses: t = 0.25 gives 0.46875 and t = 0.75 gives
  // 0.53125. At the midpoint w is 0, so the switch of sign causes no jump.
  const double k = t < 0.5 ? -0.5 : 0.5;
  return w * (k * w) + 0.5;
}

DD_DEFINE_CLASS(QuintIn, "com.tessary.utils.motion.QuintIn")

void QuintIn::registerClass() {
  core::ClassBuilder<QuintIn>(staticClass()).parent<EasingFunction>().ctor<>();
}

double QuintIn::apply(double t) const {
  return t * (t * t) * (t * t);
}

DD_DEFINE_CLASS(QuintOut, "com.tessary.utils.motion.QuintOut")

void QuintOut::registerClass() {
  core::ClassBuilder<QuintOut>(staticClass()).parent<EasingFunction>().ctor<>();
}

double QuintOut::apply(double t) const {
  const double u = t - 1;
  // The odd power keeps u's sign, so here 1 is added, where QuartOut subtracts: t = 0.5 gives
  // 0.96875.
  return u * (u * u) * (u * u) + 1;
}

DD_DEFINE_CLASS(QuintInOut, "com.tessary.utils.motion.QuintInOut")

void QuintInOut::registerClass() {
  core::ClassBuilder<QuintInOut>(staticClass()).parent<EasingFunction>().ctor<>();
}

double QuintInOut::apply(double t) const {
  const double u = t + t;
  if (u < 1) return 0.5 * u * (u * u) * (u * u);
  const double v = u - 2;
  // t = 0.75 gives v = -0.5 and 1 - 0.015625 = 0.984375.
  return 0.5 * v * (v * v) * (v * v) + 1;
}

DD_DEFINE_CLASS(QuintOutIn, "com.tessary.utils.motion.QuintOutIn")

void QuintOutIn::registerClass() {
  core::ClassBuilder<QuintOutIn>(staticClass()).parent<EasingFunction>().ctor<>();
}

double QuintOutIn::apply(double t) const {
  const double u = (t + t) - 1;
  // As in CubicOutIn, an odd power needs no split; t = 0.25 gives 0.484375.
  return (u * (u * u) * (u * u) + 1) * 0.5;
}

DD_DEFINE_CLASS(ExpoIn, "com.tessary.utils.motion.ExpoIn")

void ExpoIn::registerClass() {
  core::ClassBuilder<ExpoIn>(staticClass()).parent<EasingFunction>().ctor<>();
}

double ExpoIn::apply(double t) const {
  // The exponential never reaches 0; without this test the curve would start at 1/1024.
  if (t == 0) return 0;
  // The factor is 10 * ln 2, so this is 2 to the power 10(t - 1): t = 0.5 gives 1/32. At t = 1 the
  // exponent is 0 and the result is 1 without a test.
  return std::exp((t - 1) * 6.931471805599453);
}

DD_DEFINE_CLASS(ExpoOut, "com.tessary.utils.motion.ExpoOut")

void ExpoOut::registerClass() {
  core::ClassBuilder<ExpoOut>(staticClass()).parent<EasingFunction>().ctor<>();
}

double ExpoOut::apply(double t) const {
  // The formula alone would end at 1023/1024, leaving a tween just short of its target.
  if (t == 1) return 1;
  return 1 - std::exp(t * (-6.931471805599453));
}

DD_DEFINE_CLASS(ExpoInOut, "com.tessary.utils.motion.ExpoInOut")

void ExpoInOut::registerClass() {
  core::ClassBuilder<ExpoInOut>(staticClass()).parent<EasingFunction>().ctor<>();
}

double ExpoInOut::apply(double t) const {
  // Both ends need a test here, since the formulas miss 0 and 1 by 1/2048 each.
  if (t == 0) return 0;
  if (t == 1) return 1;
  const double u = t + t;
  if (u < 1) return std::exp((u - 1) * 6.931471805599453) * 0.5;
  return (2 - std::exp((u - 1) * (-6.931471805599453))) * 0.5;
}

DD_DEFINE_CLASS(ExpoOutIn, "com.tessary.utils.motion.ExpoOutIn")

void ExpoOutIn::registerClass() {
  core::ClassBuilder<ExpoOutIn>(staticClass()).parent<EasingFunction>().ctor<>();
}

double ExpoOutIn::apply(double t) const {
  // The factor is 20 * ln 2, which doubles t inside the exponent: t = 0.25 gives (1 - 1/32) / 2 =
  // 0.484375.
  if (t < 0.5) return (1 - std::exp(t * (-13.862943611198906))) * 0.5;
  // The halves stop 1/2048 below and above the midpoint, so the exact centre is set by hand.
  if (t == 0.5) return 0.5;
  return (std::exp((t - 1) * 13.862943611198906) + 1) * 0.5;
}

DD_DEFINE_CLASS(CircIn, "com.tessary.utils.motion.CircIn")

void CircIn::registerClass() {
  core::ClassBuilder<CircIn>(staticClass()).parent<EasingFunction>().ctor<>();
}

double CircIn::apply(double t) const {
  // t * t must not exceed 1; the range from -1 to 0 is still computed and mirrors 0 to 1.
  if (t < -1 || t > 1) return 0;
  return 1 - std::sqrt(1 - t * t);
}

DD_DEFINE_CLASS(CircOut, "com.tessary.utils.motion.CircOut")

void CircOut::registerClass() {
  core::ClassBuilder<CircOut>(staticClass()).parent<EasingFunction>().ctor<>();
}

double CircOut::apply(double t) const {
  // The product under the root is negative outside 0..2. Between 1 and 2 the curve falls back from
  // 1 to 0.
  if (t < 0 || t > 2) return 0;
  return std::sqrt((2 - t) * t);
}

DD_DEFINE_CLASS(CircInOut, "com.tessary.utils.motion.CircInOut")

void CircInOut::registerClass() {
  core::ClassBuilder<CircInOut>(staticClass()).parent<EasingFunction>().ctor<>();
}

double CircInOut::apply(double t) const {
  // Keeps u at or above -1 and v at or below 1, so neither root gets a negative argument.
  if (t < -0.5 || t > 1.5) return 0.5;
  const double u = t + t;
  if (u < 1) return (std::sqrt(1 - u * u) - 1) * (-0.5);
  const double v = u - 2;
  return (std::sqrt(1 - v * v) + 1) * 0.5;
}

DD_DEFINE_CLASS(CircOutIn, "com.tessary.utils.motion.CircOutIn")

void CircOutIn::registerClass() {
  core::ClassBuilder<CircOutIn>(staticClass()).parent<EasingFunction>().ctor<>();
}

double CircOutIn::apply(double t) const {
  if (t < 0) return 0;
  if (t > 1) return 1;
  const double d = (t + t) - 1;
  // r is 1 at the midpoint and 0 at both ends, so each half below derives its result from the same
  // root.
  const double r = std::sqrt(1 - d * d);
  if (t < 0.5) return r * 0.5;
  return ((r - 1) - 1) * (-0.5);
}

DD_DEFINE_CLASS(BounceIn, "com.tessary.utils.motion.BounceIn")

void BounceIn::registerClass() {
  core::ClassBuilder<BounceIn>(staticClass()).parent<EasingFunction>().ctor<>();
}

double BounceIn::apply(double t) const {
  // Turns bounceOut around in both time and value: t = 0 gives 1 - bounce(1) = 0.
  return 1 - BounceOut::bounce(1 - t);
}

DD_DEFINE_CLASS(BounceOut, "com.tessary.utils.motion.BounceOut")

void BounceOut::registerClass() {
  core::ClassBuilder<BounceOut>(staticClass()).parent<EasingFunction>().ctor<>();
}

double BounceOut::apply(double t) const {
  return bounce(t);
}

// Each arc touches 1 at both of its edges, apart from the first, which starts at 0. The low points
// of the later arcs are 0.75, 0.9375 and 0.984375, so the bounces shrink. A new boundary needs a
// matching centre and offset, or the curve would jump.
double BounceOut::bounce(double x) {
  if (x < 0.36363636363636365) return 7.5625 * x * x;
  if (x < 0.7272727272727273) {
    // The centre is 6/11; at x = 4/11 the distance is 2/11, which gives 0.25 + 0.75 = 1.
    const double y = x - 0.5454545454545454;
    return 7.5625 * y * y + 0.75;
  }
  if (x < 0.9090909090909091) {
    const double y = x - 0.8181818181818182;
    return 7.5625 * y * y + 0.9375;
  }
  const double y = x - 0.9545454545454546;
  return 7.5625 * y * y + 0.984375;
}

DD_DEFINE_CLASS(BounceInOut, "com.tessary.utils.motion.BounceInOut")

void BounceInOut::registerClass() {
  core::ClassBuilder<BounceInOut>(staticClass()).parent<EasingFunction>().ctor<>();
}

double BounceInOut::apply(double t) const {
  if (t < 0.5) {
    const double u = 1 - (t + t);
    // The first arc written out in place; it equals the general line below for this range.
    if (u < 0.36363636363636365) return (-7.5625 * u * u + 1) * 0.5;
    // t = 0.25 gives u = 0.5, bounce 0.765625 and a result of 0.1171875.
    return (1 - BounceOut::bounce(u)) * 0.5;
  }
  return BounceOut::bounce((t + t) - 1) * 0.5 + 0.5;
}

DD_DEFINE_CLASS(BounceOutIn, "com.tessary.utils.motion.BounceOutIn")

void BounceOutIn::registerClass() {
  core::ClassBuilder<BounceOutIn>(staticClass()).parent<EasingFunction>().ctor<>();
}

double BounceOutIn::apply(double t) const {
  if (t < 0.5) return BounceOut::bounce(t + t) * 0.5;
  // Reverses time for the second half: v is 1 at the midpoint, giving 0.5, and 0 at the end,
  // giving 1.
  const double v = 1 - ((t + t) - 1);
  if (v < 0.36363636363636365) return -7.5625 * v * v * 0.5 + 0.5 + 0.5;
  return (0.5 - BounceOut::bounce(v) * 0.5) + 0.5;
}

DD_DEFINE_CLASS(BackIn, "com.tessary.utils.motion.BackIn")

void BackIn::registerClass() {
  core::ClassBuilder<BackIn>(staticClass()).parent<EasingFunction>().ctor<>();
}

double BackIn::apply(double t) const {
  if (t == 0) return 0;
  if (t == 1) return 1;
  // The two factors differ by 1, so the curve ends at 1. It is negative until t is about 0.63,
  // with a low point near -0.1: t = 0.5 gives about -0.088.
  return (t * 2.70158 - 1.70158) * (t * t);
}

DD_DEFINE_CLASS(BackOut, "com.tessary.utils.motion.BackOut")

void BackOut::registerClass() {
  core::ClassBuilder<BackOut>(staticClass()).parent<EasingFunction>().ctor<>();
}

double BackOut::apply(double t) const {
  if (t == 0) return 0;
  if (t == 1) return 1;
  const double u = t - 1;
  // Mirrors BackIn, so it passes 1 and comes back: t = 0.5 gives about 1.088.
  return (u * 2.70158 + 1.70158) * (u * u) + 1;
}

DD_DEFINE_CLASS(BackInOut, "com.tessary.utils.motion.BackInOut")

void BackInOut::registerClass() {
  core::ClassBuilder<BackInOut>(staticClass()).parent<EasingFunction>().ctor<>();
}

double BackInOut::apply(double t) const {
  if (t == 0) return 0;
  if (t == 1) return 1;
  const double u = t + t;
  // 2.5949095 is 1.70158 * 1.525. The larger pull-back keeps the dip near -0.1 although this half
  // is scaled by 0.5.
  if (u < 1) return (u * 3.5949095 - 2.5949095) * (u * u) * 0.5;
  const double v = u - 2;
  return ((v * 3.5949095 + 2.5949095) * (v * v) + 2) * 0.5;
}

DD_DEFINE_CLASS(BackOutIn, "com.tessary.utils.motion.BackOutIn")

void BackOutIn::registerClass() {
  core::ClassBuilder<BackOutIn>(staticClass()).parent<EasingFunction>().ctor<>();
}

double BackOutIn::apply(double t) const {
  if (t == 0) return 0;
  if (t == 1) return 1;
  const double u = (t + t) - 1;
  // Passes the midpoint early and returns to it: t = 0.25 gives about 0.544, and the second half
  // then dips to about 0.456 at t = 0.75.
  if (t < 0.5) return ((u * 2.70158 + 1.70158) * (u * u) + 1) * 0.5;
  return (u * 2.70158 - 1.70158) * (u * 0.5 * u) + 0.5;
}

DD_DEFINE_CLASS(ElasticIn, "com.tessary.utils.motion.ElasticIn")

void ElasticIn::registerClass() {
  core::ClassBuilder<ElasticIn>(staticClass()).parent<EasingFunction>().ctor<>();
}

double ElasticIn::apply(double t) const {
  // Without this test the start would be about -1/2048 instead of 0.
  if (t == 0) return 0;
  if (t == 1) return 1;
  const double u = t - 1;
  // 7.5e-05 is a quarter of the 0.0003 period, which puts the sine at its peak of 1 when u = 0, so
  // the swing grows into exactly the end value.
  return std::sin((u * 0.001 - 7.5e-05) * (-6.283185307179586) / 0.0003) * std::exp(6.931471805599453 * u);
}

DD_DEFINE_CLASS(ElasticOut, "com.tessary.utils.motion.ElasticOut")

void ElasticOut::registerClass() {
  core::ClassBuilder<ElasticOut>(staticClass()).parent<EasingFunction>().ctor<>();
}

double ElasticOut::apply(double t) const {
  if (t == 0) return 0;
  // The fading wave is still about 1/2048 above 1 here, so the end is set exactly.
  if (t == 1) return 1;
  // At t = 0 the quarter-period shift makes the sine -1, which cancels the added 1.
  return std::sin((t * 0.001 - 7.5e-05) * 6.283185307179586 / 0.0003) * std::exp(-6.931471805599453 * t) + 1;
}

DD_DEFINE_CLASS(ElasticInOut, "com.tessary.utils.motion.ElasticInOut")

void ElasticInOut::registerClass() {
  core::ClassBuilder<ElasticInOut>(staticClass()).parent<EasingFunction>().ctor<>();
}

double ElasticInOut::apply(double t) const {
  if (t == 0) return 0;
  if (t == 1) return 1;
  const double u = (t + t) - 1;
  const double a = (u * 0.001 - 7.5e-05) * 6.283185307179586 / 0.0003;
  // The envelope grows towards the midpoint. There the sine is -1, so this half approaches 0.5 and
  // the next starts from 0.5.
  if (t + t < 1) return std::sin(a) * std::exp(6.931471805599453 * u) * (-0.5);
  return std::sin(a) * std::exp(-6.931471805599453 * u) * 0.5 + 1;
}

DD_DEFINE_CLASS(ElasticOutIn, "com.tessary.utils.motion.ElasticOutIn")

void ElasticOutIn::registerClass() {
  core::ClassBuilder<ElasticOutIn>(staticClass()).parent<EasingFunction>().ctor<>();
}

double ElasticOutIn::apply(double t) const {
  if (t < 0.5) {
    const double u = t + t;
    // Tests the doubled time, which is 0 exactly when t is 0.
    if (u == 0) return 0;
    return std::exp(-6.931471805599453 * u) * 0.5 *
               std::sin((u * 0.001 - 7.5e-05) * 6.283185307179586 / 0.0003) +
           0.5;
  }
  // The two waves miss the midpoint by about 1/4096 on opposite sides, so it is set exactly.
  if (t == 0.5) return 0.5;
  if (t == 1) return 1;
  // v runs from -1 to 0, so the second wave grows until it adds its full 0.5 at the end.
  const double v = ((t + t) - 1) - 1;
  return std::exp(6.931471805599453 * v) * 0.5 *
             std::sin((v * 0.001 - 7.5e-05) * (-6.283185307179586) / 0.0003) +
         0.5;
}

DD_DEFINE_CLASS(WarpOut, "com.tessary.utils.motion.WarpOut")

void WarpOut::registerClass() {
  core::ClassBuilder<WarpOut>(staticClass()).parent<EasingFunction>().ctor<>();
}

double WarpOut::apply(double t) const {
  // Jumps to the end value for any t above 0, however small.
  return t <= 0 ? 0 : 1;
}

DD_DEFINE_CLASS(WarpIn, "com.tessary.utils.motion.WarpIn")

void WarpIn::registerClass() {
  core::ClassBuilder<WarpIn>(staticClass()).parent<EasingFunction>().ctor<>();
}

double WarpIn::apply(double t) const {
  // Holds the start value until t reaches 1, so a run that stops short shows no change.
  return t < 1 ? 0 : 1;
}

DD_DEFINE_CLASS(WarpInOut, "com.tessary.utils.motion.WarpInOut")

void WarpInOut::registerClass() {
  core::ClassBuilder<WarpInOut>(staticClass()).parent<EasingFunction>().ctor<>();
}

double WarpInOut::apply(double t) const {
  // The midpoint itself already counts as the end value.
  return t < 0.5 ? 0 : 1;
}

DD_DEFINE_CLASS(WarpOutIn, "com.tessary.utils.motion.WarpOutIn")

void WarpOutIn::registerClass() {
  core::ClassBuilder<WarpOutIn>(staticClass()).parent<EasingFunction>().ctor<>();
}

double WarpOutIn::apply(double t) const {
  if (t <= 0) return 0;
  // Holds 0.5 strictly between the ends, so the run has two jumps of equal size.
  return t < 1 ? 0.5 : 1;
}

}  // namespace com::tessary::utils::motion
