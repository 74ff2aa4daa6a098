#pragma once
// A full-screen cover of one colour fades in over the scene (alpha 0 to 1):
// the leaving side of a scene switch. The colour's alpha byte has no effect,
// so the finished cover is opaque. Owns the cover on the transition layer and
// its alpha tween.

#include "graphics/transitions/Transition.h"

namespace platform::display {
class Shape;
}
namespace com::tessary::utils::motion {
class TweenFloat;
}

namespace com::tessary::graphics::transitions {

class FadeOutTransition : public Transition {
  DD_OBJECT(FadeOutTransition)
 public:
  explicit FadeOutTransition(double duration, int32_t color = static_cast<int32_t>(0xff000000));
  ~FadeOutTransition() override;

  int32_t color = 0;
  core::Ref<platform::display::Shape> rect;
  core::Ref<utils::motion::TweenFloat> rectAlpha;

  void start() override;
  void cleanup() override;
  void update(double elapsed) override;

 private:
  FadeOutTransition() = default;  // by-name empty instances
};

}  // namespace com::tessary::graphics::transitions
