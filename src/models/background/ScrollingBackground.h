#pragma once
// An image background that scrolls by itself at a fixed speed.

#include "models/background/ImageBackground.h"

namespace com::tessary::models::background {

class ScrollingBackground : public ImageBackground {
  DD_OBJECT(ScrollingBackground)

 public:
  ScrollingBackground(int32_t ID, int32_t atlasID, std::string name, std::vector<int32_t> durations, double parallaxX,
                      double parallaxY, bool repeats, double xVelocity, double yVelocity)
      : ImageBackground(ID, atlasID, std::move(name), std::move(durations), parallaxX, parallaxY, repeats),
        xVelocity(xVelocity),
        yVelocity(yVelocity) {}

  double xVelocity;
  double yVelocity;
};

}  // namespace com::tessary::models::background
