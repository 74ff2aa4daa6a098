#pragma once
// The object the scripting interface's image calls work on: a sprite holding
// one bitmap, placed in game units relative to its parent's top-left corner,
// turned and scaled about an origin and rescaled with the asset scale. Owns
// its tween set (created on first use) and its image child; shares its
// parent's anchor point (Utils::zero until attached to an actor).
//
// Display position: x = (offsetX + imgX) × Engine::SCALE − anchor.x (y alike);
// the image sits inside at −offset × Engine::SCALE.

#include "graphics/EngineScaleUpdateListener.h"
#include "platform/display/Bitmap.h"
#include "platform/display/Sprite.h"
#include "utils/PointObject.h"
#include "utils/motion/OwnerLink.h"

namespace com::tessary::graphics {

class BitmapTweenProperties;

class BitmapWrapper : public platform::display::Sprite, public EngineScaleUpdateListener {
  DD_OBJECT(BitmapWrapper)
 public:
  explicit BitmapWrapper(core::Ref<platform::display::Bitmap> img);
  // Cancels the running tweens and clears its link.
  ~BitmapWrapper() override;

  core::Ref<platform::display::Bitmap> img;
  double offsetX = 0;
  double offsetY = 0;
  core::Ref<utils::PointObject> cacheParentAnchor;
  double imgX = 0;
  double imgY = 0;
  core::Ref<BitmapTweenProperties> tweenProps;

  double set_imgX(double x);
  double get_imgX() const { return imgX; }
  double set_imgY(double y);
  double get_imgY() const { return imgY; }
  bool set_smoothing(bool on);
  bool get_smoothing() const;
  // Moves the origin about which the wrapper turns and scales, keeping the
  // image where it is on screen.
  void setOrigin(double ox, double oy);
  void updatePosition();
  void updateScale() override;
  const core::Ref<BitmapTweenProperties>& get_tweenProps();
  // What tween sets hold of this wrapper (its own and any a script makes for
  // it): cleared when the wrapper goes. Made on first use.
  const core::Ref<utils::motion::OwnerLink<BitmapWrapper>>& link();

 private:
  core::Ref<utils::motion::OwnerLink<BitmapWrapper>> link_;
};

}  // namespace com::tessary::graphics
