#pragma once
// The four tweens of an image wrapper: position (imgX, imgY), angle (the
// wrapper's rotation in degrees), alpha and scale. Owns the tweens, which are
// restarted, never replaced (by name a write that is no tween of the field's
// class leaves the field as it was). Refers to its wrapper through the
// wrapper's link, which the wrapper clears when it goes, and the tweens'
// callbacks refer to this object through its own link: a script that keeps a
// tween or a callback beyond either object reaches neither.

#include "utils/motion/OwnerLink.h"
#include "utils/motion/TweenFloat.h"
#include "utils/motion/TweenFloat2.h"

namespace com::tessary::graphics {

class BitmapWrapper;

class BitmapTweenProperties : public core::Object {
  DD_OBJECT(BitmapTweenProperties)
 public:
  explicit BitmapTweenProperties(BitmapWrapper* wrapper);
  ~BitmapTweenProperties() override;

  core::Ref<utils::motion::TweenFloat2> xy;
  core::Ref<utils::motion::TweenFloat> angle;
  core::Ref<utils::motion::TweenFloat> alpha;
  core::Ref<utils::motion::TweenFloat2> scaleXY;
  // The wrapper the tweens act on, or null once it has gone.
  BitmapWrapper* bmp() const noexcept { return wrapper_ ? wrapper_->get() : nullptr; }

  // Mark all four paused or not, running or not.
  void pause();
  void unpause();
  // Cancels the running tweens through the tween manager; idle ones stay.
  void cancel();

  void onUpdateXY();
  void onUpdateAngle();
  void onUpdateAlpha();
  void onUpdateScaleXY();

 private:
  core::Ref<utils::motion::OwnerLink<BitmapWrapper>> wrapper_;
  core::Ref<utils::motion::OwnerLink<BitmapTweenProperties>> self_;
};

}  // namespace com::tessary::graphics
