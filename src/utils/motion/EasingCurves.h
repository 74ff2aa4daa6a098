#pragma once
// The named easing curves, one class per curve, in the order scripts see them. Each maps a tween's
// elapsed fraction t to its progress, is stateless and shared: its one instance lives in the Easing
// static of the same name (Easing::backIn for BackIn). Arguments outside 0..1 are evaluated without clamping.

#include "utils/motion/EasingFunction.h"

namespace com::tessary::utils::motion {

// "linear": progress equals the elapsed fraction.
class Linear : public EasingFunction {
  DD_OBJECT(Linear)
 public:
  double apply(double t) const override;
};

// "sineIn": quarter sine wave, slow start.
class SineIn : public EasingFunction {
  DD_OBJECT(SineIn)
 public:
  double apply(double t) const override;
};

// "sineOut": quarter sine wave, slow end.
class SineOut : public EasingFunction {
  DD_OBJECT(SineOut)
 public:
  double apply(double t) const override;
};

// "sineInOut": half cosine wave, slow at both ends.
class SineInOut : public EasingFunction {
  DD_OBJECT(SineInOut)
 public:
  double apply(double t) const override;
};

// "sineOutIn": sine out over the first half, sine in over the second.
class SineOutIn : public EasingFunction {
  DD_OBJECT(SineOutIn)
 public:
  double apply(double t) const override;
};

// "quadIn": t squared.
class QuadIn : public EasingFunction {
  DD_OBJECT(QuadIn)
 public:
  double apply(double t) const override;
};

// "quadOut": mirrored t squared.
class QuadOut : public EasingFunction {
  DD_OBJECT(QuadOut)
 public:
  double apply(double t) const override;
};

// "quadInOut": quadratic in, then quadratic out.
class QuadInOut : public EasingFunction {
  DD_OBJECT(QuadInOut)
 public:
  double apply(double t) const override;
};

// "quadOutIn": quadratic out, then quadratic in.
class QuadOutIn : public EasingFunction {
  DD_OBJECT(QuadOutIn)
 public:
  double apply(double t) const override;
};

// "cubicIn": t cubed.
class CubicIn : public EasingFunction {
  DD_OBJECT(CubicIn)
 public:
  double apply(double t) const override;
};

// "cubicOut": mirrored t cubed.
class CubicOut : public EasingFunction {
  DD_OBJECT(CubicOut)
 public:
  double apply(double t) const override;
};

// "cubicInOut": cubic in, then cubic out.
class CubicInOut : public EasingFunction {
  DD_OBJECT(CubicInOut)
 public:
  double apply(double t) const override;
};

// "cubicOutIn": cubic out, then cubic in.
class CubicOutIn : public EasingFunction {
  DD_OBJECT(CubicOutIn)
 public:
  double apply(double t) const override;
};

// "quartIn": t to the fourth.
class QuartIn : public EasingFunction {
  DD_OBJECT(QuartIn)
 public:
  double apply(double t) const override;
};

// "quartOut": mirrored t to the fourth.
class QuartOut : public EasingFunction {
  DD_OBJECT(QuartOut)
 public:
  double apply(double t) const override;
};

// "quartInOut": quartic in, then quartic out.
class QuartInOut : public EasingFunction {
  DD_OBJECT(QuartInOut)
 public:
  double apply(double t) const override;
};

// "quartOutIn": quartic out, then quartic in.
class QuartOutIn : public EasingFunction {
  DD_OBJECT(QuartOutIn)
 public:
  double apply(double t) const override;
};

// "quintIn": t to the fifth.
class QuintIn : public EasingFunction {
  DD_OBJECT(QuintIn)
 public:
  double apply(double t) const override;
};

// "quintOut": mirrored t to the fifth.
class QuintOut : public EasingFunction {
  DD_OBJECT(QuintOut)
 public:
  double apply(double t) const override;
};

// "quintInOut": quintic in, then quintic out.
class QuintInOut : public EasingFunction {
  DD_OBJECT(QuintInOut)
 public:
  double apply(double t) const override;
};

// "quintOutIn": quintic out, then quintic in.
class QuintOutIn : public EasingFunction {
  DD_OBJECT(QuintOutIn)
 public:
  double apply(double t) const override;
};

// "expoIn": two to the power 10 (t - 1).
class ExpoIn : public EasingFunction {
  DD_OBJECT(ExpoIn)
 public:
  double apply(double t) const override;
};

// "expoOut": mirrored exponential.
class ExpoOut : public EasingFunction {
  DD_OBJECT(ExpoOut)
 public:
  double apply(double t) const override;
};

// "expoInOut": exponential in, then exponential out.
class ExpoInOut : public EasingFunction {
  DD_OBJECT(ExpoInOut)
 public:
  double apply(double t) const override;
};

// "expoOutIn": exponential out, then exponential in.
class ExpoOutIn : public EasingFunction {
  DD_OBJECT(ExpoOutIn)
 public:
  double apply(double t) const override;
};

// "circIn": quarter circle, slow start.
class CircIn : public EasingFunction {
  DD_OBJECT(CircIn)
 public:
  double apply(double t) const override;
};

// "circOut": quarter circle, slow end.
class CircOut : public EasingFunction {
  DD_OBJECT(CircOut)
 public:
  double apply(double t) const override;
};

// "circInOut": circular in, then circular out.
class CircInOut : public EasingFunction {
  DD_OBJECT(CircInOut)
 public:
  double apply(double t) const override;
};

// "circOutIn": circular out, then circular in.
class CircOutIn : public EasingFunction {
  DD_OBJECT(CircOutIn)
 public:
  double apply(double t) const override;
};

// "bounceIn": bounces that grow towards the end.
class BounceIn : public EasingFunction {
  DD_OBJECT(BounceIn)
 public:
  double apply(double t) const override;
};

// "bounceOut": bounces that settle at the end.
class BounceOut : public EasingFunction {
  DD_OBJECT(BounceOut)
 public:
  double apply(double t) const override;
  // The bounce core shared by the bounce family: four parabolic arcs.
  static double bounce(double x);
};

// "bounceInOut": bounce in, then bounce out.
class BounceInOut : public EasingFunction {
  DD_OBJECT(BounceInOut)
 public:
  double apply(double t) const override;
};

// "bounceOutIn": bounce out, then bounce in.
class BounceOutIn : public EasingFunction {
  DD_OBJECT(BounceOutIn)
 public:
  double apply(double t) const override;
};

// "backIn": pulls back below 0 before moving.
class BackIn : public EasingFunction {
  DD_OBJECT(BackIn)
 public:
  double apply(double t) const override;
};

// "backOut": overshoots 1 before settling.
class BackOut : public EasingFunction {
  DD_OBJECT(BackOut)
 public:
  double apply(double t) const override;
};

// "backInOut": back in, then back out.
class BackInOut : public EasingFunction {
  DD_OBJECT(BackInOut)
 public:
  double apply(double t) const override;
};

// "backOutIn": back out, then back in.
class BackOutIn : public EasingFunction {
  DD_OBJECT(BackOutIn)
 public:
  double apply(double t) const override;
};

// "elasticIn": a growing spring oscillation.
class ElasticIn : public EasingFunction {
  DD_OBJECT(ElasticIn)
 public:
  double apply(double t) const override;
};

// "elasticOut": a decaying spring oscillation.
class ElasticOut : public EasingFunction {
  DD_OBJECT(ElasticOut)
 public:
  double apply(double t) const override;
};

// "elasticInOut": elastic in, then elastic out, with one period.
class ElasticInOut : public EasingFunction {
  DD_OBJECT(ElasticInOut)
 public:
  double apply(double t) const override;
};

// "elasticOutIn": elastic out, then elastic in.
class ElasticOutIn : public EasingFunction {
  DD_OBJECT(ElasticOutIn)
 public:
  double apply(double t) const override;
};

// "warpOut": jumps to 1 at the start.
class WarpOut : public EasingFunction {
  DD_OBJECT(WarpOut)
 public:
  double apply(double t) const override;
};

// "warpIn": jumps to 1 at the end.
class WarpIn : public EasingFunction {
  DD_OBJECT(WarpIn)
 public:
  double apply(double t) const override;
};

// "warpInOut": jumps to 1 at the middle.
class WarpInOut : public EasingFunction {
  DD_OBJECT(WarpInOut)
 public:
  double apply(double t) const override;
};

// "warpOutIn": jumps to one half at the start and to 1 at the end.
class WarpOutIn : public EasingFunction {
  DD_OBJECT(WarpOutIn)
 public:
  double apply(double t) const override;
};

}  // namespace com::tessary::utils::motion
