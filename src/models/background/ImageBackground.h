#pragma once
// A background resource of one or more image frames with parallax factors,
// optionally repeating to fill the screen. Holds its frame durations; the
// images and drawing come with the scene work.

#include <cstdint>
#include <string>
#include <vector>

#include "models/Resource.h"

namespace com::tessary::models::background {

class ImageBackground : public Resource {
  DD_OBJECT(ImageBackground)

 public:
  ImageBackground(int32_t ID, int32_t atlasID, std::string name, std::vector<int32_t> durations, double parallaxX,
                  double parallaxY, bool repeats);

  int32_t currFrame = 0;
  double currTime = 0;
  // One per frame in milliseconds; empty for a still background.
  std::vector<int32_t> durations;
  double parallaxX;
  double parallaxY;
  bool repeats;
  bool repeated = false;
  bool graphicsLoaded = false;
};

}  // namespace com::tessary::models::background
