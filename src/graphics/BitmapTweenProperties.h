#pragma once
// The four tweens of an image wrapper: position (imgX, imgY), angle (the
// wrapper's rotation in degrees), alpha and scale. Owns the tweens, which are
// restarted, never replaced; refers to its wrapper by a plain pointer (the
// wrapper owns this object and clears the pointer when it goes away).

#include "utils/motion/TweenFloat.h"
#include "utils/motion/TweenFloat2.h"

namespace com::tessary::graphics {

class BitmapWrapper;

class BitmapTweenProperties : public core::Object {
  DD_OBJECT(BitmapTweenProperties)
 public:
  explicit BitmapTweenProperties(BitmapWrapper* wrapper);

  core::Ref<utils::motion::TweenFloat2> xy;
  core::Ref<utils::motion::TweenFloat> angle;
  core::Ref<utils::motion::TweenFloat> alpha;
  core::Ref<utils::motion::TweenFloat2> scaleXY;
  BitmapWrapper* bmp = nullptr;

  // Mark all four paused or not, running or not.
  void pause();
  void unpause();
  // Cancels the running tweens through the tween manager; idle ones stay.
  void cancel();

  void onUpdateXY();
  void onUpdateAngle();
  void onUpdateAlpha();
  void onUpdateScaleXY();
};

}  // namespace com::tessary::graphics
