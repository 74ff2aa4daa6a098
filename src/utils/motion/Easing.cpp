/*
 * Creates one object per easing curve and publishes it twice: as a C++ static and as a named
 * static value of the registered class. Both routes lead to the same object, so a curve picked by
 * name and one picked in code are the same instance. The static definitions run during program
 * start-up, in the order written here. Static initialisers in other source files have no
 * guaranteed order relative to these, so they must not rely on a curve being ready. A new curve
 * needs a declaration in the header, a definition and a registration entry.
 */
#include "utils/motion/Easing.h"

#include "core/ClassBuilder.h"
#include "utils/motion/EasingCurves.h"

namespace com::tessary::utils::motion {

DD_DEFINE_CLASS(Easing, "com.tessary.utils.motion.Easing")

const core::Ref<EasingFunction> Easing::linear = core::make<Linear>();
// Each object is stored through its base type, so callers reach a curve through EasingFunction and
// need not know the concrete class.
const core::Ref<EasingFunction> Easing::sineIn = core::make<SineIn>();
const core::Ref<EasingFunction> Easing::sineOut = core::make<SineOut>();
const core::Ref<EasingFunction> Easing::sineInOut = core::make<SineInOut>();
const core::Ref<EasingFunction> Easing::sineOutIn = core::make<SineOutIn>();
const core::Ref<EasingFunction> Easing::quadIn = core::make<QuadIn>();
const core::Ref<EasingFunction> Easing::quadOut = core::make<QuadOut>();
const core::Ref<EasingFunction> Easing::quadInOut = core::make<QuadInOut>();
const core::Ref<EasingFunction> Easing::quadOutIn = core::make<QuadOutIn>();
const core::Ref<EasingFunction> Easing::cubicIn = core::make<CubicIn>();
const core::Ref<EasingFunction> Easing::cubicOut = core::make<CubicOut>();
const core::Ref<EasingFunction> Easing::cubicInOut = core::make<CubicInOut>();
const core::Ref<EasingFunction> Easing::cubicOutIn = core::make<CubicOutIn>();
const core::Ref<EasingFunction> Easing::quartIn = core::make<QuartIn>();
const core::Ref<EasingFunction> Easing::quartOut = core::make<QuartOut>();
const core::Ref<EasingFunction> Easing::quartInOut = core::make<QuartInOut>();
const core::Ref<EasingFunction> Easing::quartOutIn = core::make<QuartOutIn>();
const core::Ref<EasingFunction> Easing::quintIn = core::make<QuintIn>();
const core::Ref<EasingFunction> Easing::quintOut = core::make<QuintOut>();
const core::Ref<EasingFunction> Easing::quintInOut = core::make<QuintInOut>();
const core::Ref<EasingFunction> Easing::quintOutIn = core::make<QuintOutIn>();
// The expo curves are steeper still near their fast end, yet at t = 0.5 expoIn equals quintIn,
// both giving 0.03125.
const core::Ref<EasingFunction> Easing::expoIn = core::make<ExpoIn>();
const core::Ref<EasingFunction> Easing::expoOut = core::make<ExpoOut>();
const core::Ref<EasingFunction> Easing::expoInOut = core::make<ExpoInOut>();
const core::Ref<EasingFunction> Easing::expoOutIn = core::make<ExpoOutIn>();
// The circ curves return a fixed value where their square root has no real result, so far outside
// 0..1 they stop following t.
const core::Ref<EasingFunction> Easing::circIn = core::make<CircIn>();
const core::Ref<EasingFunction> Easing::circOut = core::make<CircOut>();
const core::Ref<EasingFunction> Easing::circInOut = core::make<CircInOut>();
const core::Ref<EasingFunction> Easing::circOutIn = core::make<CircOutIn>();
// The four bounce curves share the arcs in BounceOut::bounce; a change there alters them all.
const core::Ref<EasingFunction> Easing::bounceIn = core::make<BounceIn>();
const core::Ref<EasingFunction> Easing::bounceOut = core::make<BounceOut>();
const core::Ref<EasingFunction> Easing::bounceInOut = core::make<BounceInOut>();
const core::Ref<EasingFunction> Easing::bounceOutIn = core::make<BounceOutIn>();
// The back curves leave the 0..1 range on the way, by about 0.1 for backIn and backOut, so a
// tweened value can pass its end points.
const core::Ref<EasingFunction> Easing::backIn = core::make<BackIn>();
const core::Ref<EasingFunction> Easing::backOut = core::make<BackOut>();
const core::Ref<EasingFunction> Easing::backInOut = core::make<BackInOut>();
const core::Ref<EasingFunction> Easing::backOutIn = core::make<BackOutIn>();
// The elastic curves also swing outside 0..1, with a swing that fades exponentially.
const core::Ref<EasingFunction> Easing::elasticIn = core::make<ElasticIn>();
const core::Ref<EasingFunction> Easing::elasticOut = core::make<ElasticOut>();
const core::Ref<EasingFunction> Easing::elasticInOut = core::make<ElasticInOut>();
const core::Ref<EasingFunction> Easing::elasticOutIn = core::make<ElasticOutIn>();
// The warp curves jump between fixed values instead of moving gradually. This family lists Out
// before In, unlike the others, and the header and the registration keep the same order.
const core::Ref<EasingFunction> Easing::warpOut = core::make<WarpOut>();
const core::Ref<EasingFunction> Easing::warpIn = core::make<WarpIn>();
const core::Ref<EasingFunction> Easing::warpInOut = core::make<WarpInOut>();
const core::Ref<EasingFunction> Easing::warpOutIn = core::make<WarpOutIn>();

// Gives the builder static values and no constructor or parent. Each lambda captures nothing and
// reads its static when it is called, not when it is registered, so a call made before the
// definitions above have run could find an unset reference. The string is the lookup name and is
// not checked against the member beside it, so a mismatched pair would compile and hand out the
// wrong curve.
void Easing::registerClass() {
  core::ClassBuilder<Easing>(staticClass())
      .staticValue("linear", [] { return core::Dynamic(Easing::linear); })
      .staticValue("sineIn", [] { return core::Dynamic(Easing::sineIn); })
      .staticValue("sineOut", [] { return core::Dynamic(Easing::sineOut); })
      .staticValue("sineInOut", [] { return core::Dynamic(Easing::sineInOut); })
      .staticValue("sineOutIn", [] { return core::Dynamic(Easing::sineOutIn); })
      .staticValue("quadIn", [] { return core::Dynamic(Easing::quadIn); })
      .staticValue("quadOut", [] { return core::Dynamic(Easing::quadOut); })
      .staticValue("quadInOut", [] { return core::Dynamic(Easing::quadInOut); })
      .staticValue("quadOutIn", [] { return core::Dynamic(Easing::quadOutIn); })
      .staticValue("cubicIn", [] { return core::Dynamic(Easing::cubicIn); })
      .staticValue("cubicOut", [] { return core::Dynamic(Easing::cubicOut); })
      .staticValue("cubicInOut", [] { return core::Dynamic(Easing::cubicInOut); })
      .staticValue("cubicOutIn", [] { return core::Dynamic(Easing::cubicOutIn); })
      .staticValue("quartIn", [] { return core::Dynamic(Easing::quartIn); })
      .staticValue("quartOut", [] { return core::Dynamic(Easing::quartOut); })
      .staticValue("quartInOut", [] { return core::Dynamic(Easing::quartInOut); })
      .staticValue("quartOutIn", [] { return core::Dynamic(Easing::quartOutIn); })
      .staticValue("quintIn", [] { return core::Dynamic(Easing::quintIn); })
      .staticValue("quintOut", [] { return core::Dynamic(Easing::quintOut); })
      .staticValue("quintInOut", [] { return core::Dynamic(Easing::quintInOut); })
      .staticValue("quintOutIn", [] { return core::Dynamic(Easing::quintOutIn); })
      .staticValue("expoIn", [] { return core::Dynamic(Easing::expoIn); })
      .staticValue("expoOut", [] { return core::Dynamic(Easing::expoOut); })
      .staticValue("expoInOut", [] { return core::Dynamic(Easing::expoInOut); })
      .staticValue("expoOutIn", [] { return core::Dynamic(Easing::expoOutIn); })
      .staticValue("circIn", [] { return core::Dynamic(Easing::circIn); })
      .staticValue("circOut", [] { return core::Dynamic(Easing::circOut); })
      .staticValue("circInOut", [] { return core::Dynamic(Easing::circInOut); })
      .staticValue("circOutIn", [] { return core::Dynamic(Easing::circOutIn); })
      .staticValue("bounceIn", [] { return core::Dynamic(Easing::bounceIn); })
      .staticValue("bounceOut", [] { return core::Dynamic(Easing::bounceOut); })
      .staticValue("bounceInOut", [] { return core::Dynamic(Easing::bounceInOut); })
      .staticValue("bounceOutIn", [] { return core::Dynamic(Easing::bounceOutIn); })
      .staticValue("backIn", [] { return core::Dynamic(Easing::backIn); })
      .staticValue("backOut", [] { return core::Dynamic(Easing::backOut); })
      .staticValue("backInOut", [] { return core::Dynamic(Easing::backInOut); })
      .staticValue("backOutIn", [] { return core::Dynamic(Easing::backOutIn); })
      .staticValue("elasticIn", [] { return core::Dynamic(Easing::elasticIn); })
      .staticValue("elasticOut", [] { return core::Dynamic(Easing::elasticOut); })
      .staticValue("elasticInOut", [] { return core::Dynamic(Easing::elasticInOut); })
      .staticValue("elasticOutIn", [] { return core::Dynamic(Easing::elasticOutIn); })
      .staticValue("warpOut", [] { return core::Dynamic(Easing::warpOut); })
      .staticValue("warpIn", [] { return core::Dynamic(Easing::warpIn); })
      .staticValue("warpInOut", [] { return core::Dynamic(Easing::warpInOut); })
      .staticValue("warpOutIn", [] { return core::Dynamic(Easing::warpOutIn); });
}

}  // namespace com::tessary::utils::motion
