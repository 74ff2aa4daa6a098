#pragma once
// A full-screen cover of one colour fades out (alpha 1 to 0), uncovering the
// scene: the entering side of a scene switch. The colour's alpha byte has no
// effect. Owns the cover on the transition layer and its alpha tween.

#include "graphics/transitions/Transition.h"

namespace platform::display {
class Shape;
}
namespace com::tessary::utils::motion {
class TweenFloat;
}

namespace com::tessary::graphics::transitions {

class FadeInTransition : public Transition {
  DD_OBJECT(FadeInTransition)
 public:
  explicit FadeInTransition(double duration, int32_t color = static_cast<int32_t>(0xff000000));
  ~FadeInTransition() override;

  int32_t color = 0;
  core::Ref<platform::display::Shape> rect;
  core::Ref<utils::motion::TweenFloat> rectAlpha;

  void start() override;
  void cleanup() override;
  void update(double elapsed) override;

 private:
  FadeInTransition() = default;  // by-name empty instances
};

}  // namespace com::tessary::graphics::transitions
