#pragma once
// Where the physics debug drawing lands: the drawing calls of the physics
// debug drawer turned into calls on one display sprite's graphics (the
// engine's debug layer). Holds that sprite.

#include "box2D/dynamics/B2DebugDrawTarget.h"
#include "core/Ref.h"

namespace platform::display {
class Sprite;
}

namespace com::tessary {

class DebugDrawAdapter : public box2D::dynamics::B2DebugDrawTarget {
  DD_OBJECT(DebugDrawAdapter)

 public:
  explicit DebugDrawAdapter(core::Ref<platform::display::Sprite> sprite);
  ~DebugDrawAdapter() override;

  void clear() override;
  void lineStyle(double thickness, int32_t rgb, double alpha) override;
  void moveTo(double x, double y) override;
  void lineTo(double x, double y) override;
  void beginFill(int32_t rgb, double alpha) override;
  void endFill() override;
  void drawCircle(double x, double y, double radius) override;

  platform::display::Sprite* sprite() const { return sprite_.get(); }

 private:
  core::Ref<platform::display::Sprite> sprite_;
};

}  // namespace com::tessary
