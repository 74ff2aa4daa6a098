/*
 * Builds an image background that also carries two velocities, which scripts can read and write.
 * Loading, tiling and unloading are inherited unchanged. Nothing here moves the image, since
 * update and draw are empty; the class only stores the speeds.
 */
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

core::Ref<ScrollingBackground> ScrollingBackground::create(int32_t ID, int32_t atlasID, std::string name,
                                                           std::vector<int32_t> durations, double parallaxX,
                                                           double parallaxY, bool repeats, double xVelocity,
                                                           double yVelocity) {
  // The inherited create would make a plain ImageBackground, so this class needs its own, with the
  // same two steps: construct first, then load.
  auto b = core::make<ScrollingBackground>(ID, atlasID, std::move(name), std::move(durations), parallaxX,
                                           parallaxY, repeats, xVelocity, yVelocity);
  b->finishConstruction();
  return b;
}

}  // namespace com::tessary::models::background
