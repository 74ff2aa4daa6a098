/*
 * Registers the classes of the utils package and its motion part in one call. Each call hands over
 * to the class's own registerClass, which for the curves and tweens describes the parent,
 * constructor and any members reachable by name. Parents come before the classes that name them:
 * the curve base before the curves, the tween base before its tweens. A class added to the package
 * needs its own call here.
 */
#include "utils/registerClasses.h"

#include "utils/ARGB.h"
#include "utils/ColorDeficiencyTypes.h"
#include "utils/ColorMatrix.h"
#include "utils/Copier.h"
#include "utils/LazyIntMap.h"
#include "utils/LazyStringMap.h"
#include "utils/Mathematics.h"
#include "utils/PointObject.h"
#include "utils/PolyDecompBayazit.h"
#include "utils/RGB.h"
#include "utils/Utils.h"
#include "utils/motion/Easing.h"
#include "utils/motion/EasingConstants.h"
#include "utils/motion/EasingCurves.h"
#include "utils/motion/EasingFunction.h"
#include "utils/motion/TweenFloat.h"
#include "utils/motion/TweenFloat2.h"
#include "utils/motion/TweenManager.h"
#include "utils/motion/TweenObject.h"
#include "utils/motion/TweenTimer.h"

namespace com::tessary::utils {

void registerClasses() {
  // The curve classes name this one as their parent, so it stays ahead of them.
  motion::EasingFunction::registerClass();
  motion::Linear::registerClass();
  motion::SineIn::registerClass();
  motion::SineOut::registerClass();
  motion::SineInOut::registerClass();
  motion::SineOutIn::registerClass();
  motion::QuadIn::registerClass();
  motion::QuadOut::registerClass();
  motion::QuadInOut::registerClass();
  motion::QuadOutIn::registerClass();
  motion::CubicIn::registerClass();
  motion::CubicOut::registerClass();
  motion::CubicInOut::registerClass();
  motion::CubicOutIn::registerClass();
  motion::QuartIn::registerClass();
  motion::QuartOut::registerClass();
  motion::QuartInOut::registerClass();
  motion::QuartOutIn::registerClass();
  motion::QuintIn::registerClass();
  motion::QuintOut::registerClass();
  motion::QuintInOut::registerClass();
  motion::QuintOutIn::registerClass();
  motion::ExpoIn::registerClass();
  motion::ExpoOut::registerClass();
  motion::ExpoInOut::registerClass();
  motion::ExpoOutIn::registerClass();
  motion::CircIn::registerClass();
  motion::CircOut::registerClass();
  motion::CircInOut::registerClass();
  motion::CircOutIn::registerClass();
  motion::BounceIn::registerClass();
  motion::BounceOut::registerClass();
  motion::BounceInOut::registerClass();
  motion::BounceOutIn::registerClass();
  motion::BackIn::registerClass();
  motion::BackOut::registerClass();
  motion::BackInOut::registerClass();
  motion::BackOutIn::registerClass();
  motion::ElasticIn::registerClass();
  motion::ElasticOut::registerClass();
  motion::ElasticInOut::registerClass();
  motion::ElasticOutIn::registerClass();
  // The order within a curve family carries no dependency: the four warp curves share the same
  // parent, and none names another.
  motion::WarpOut::registerClass();
  motion::WarpIn::registerClass();
  motion::WarpInOut::registerClass();
  motion::WarpOutIn::registerClass();
  // Holder of the shared curve instances, placed after the curve classes themselves.
  motion::Easing::registerClass();
  motion::EasingConstants::registerClass();
  // Parent of the three tween classes that follow; keep it ahead of them.
  motion::TweenObject::registerClass();
  motion::TweenFloat::registerClass();
  motion::TweenFloat2::registerClass();
  motion::TweenTimer::registerClass();
  // Not a tween itself: it exposes the static lists and the functions that start, advance and end
  // tweens.
  motion::TweenManager::registerClass();
  PointObject::registerClass();
  Copier::registerClass();
  Utils::registerClass();
  Mathematics::registerClass();
  RGB::registerClass();
  ARGB::registerClass();
  LazyIntMap::registerClass();
  LazyStringMap::registerClass();
  ColorMatrix::registerClass();
  PolyDecompBayazit::registerClass();
  // Enumerations register themselves on first use; make that happen now.
  ColorDeficiencyTypes::type();
}

}  // namespace com::tessary::utils
