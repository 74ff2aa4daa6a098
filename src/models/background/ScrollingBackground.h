#pragma once
// An image background that scrolls by itself at a fixed speed (image pixels
// per logic step at scale 1 are the velocity divided by 10).

#include "models/background/ImageBackground.h"

namespace com::tessary::models::background {

class ScrollingBackground : public ImageBackground {
  DD_OBJECT(ScrollingBackground)

 public:
  // The background, with its graphics loaded when its atlas is active.
  static core::Ref<ScrollingBackground> create(int32_t ID, int32_t atlasID, std::string name,
                                               std::vector<int32_t> durations, double parallaxX,
                                               double parallaxY, bool repeats, double xVelocity,
                                               double yVelocity);
  // Construction without loading: create() loads afterwards.
  ScrollingBackground(int32_t ID, int32_t atlasID, std::string name, std::vector<int32_t> durations,
                      double parallaxX, double parallaxY, bool repeats, double xVelocity, double yVelocity)
      : ImageBackground(ID, atlasID, std::move(name), std::move(durations), parallaxX, parallaxY, repeats),
        xVelocity(xVelocity),
        yVelocity(yVelocity) {}

  double xVelocity;
  double yVelocity;

  void update() override {}
  void draw(platform::display::Graphics&, int32_t, int32_t, int32_t, int32_t) override {}
};

}  // namespace com::tessary::models::background
