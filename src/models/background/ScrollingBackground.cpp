#include "models/background/ScrollingBackground.h"

#include "core/ClassBuilder.h"

namespace com::tessary::models::background {

DD_DEFINE_CLASS(ScrollingBackground, "com.tessary.models.background.ScrollingBackground")

void ScrollingBackground::registerClass() {
  core::ClassBuilder<ScrollingBackground>(staticClass())
      .parent<ImageBackground>()
      .field("xVelocity", &ScrollingBackground::xVelocity)
      .field("yVelocity", &ScrollingBackground::yVelocity);
}

}  // namespace com::tessary::models::background
