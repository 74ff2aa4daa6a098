#pragma once
// Brightens the picture by the square of a weighted sum of its
// neighbourhood (2 sampleX rows by 2 sampleY columns of samples,
// neighborPixelWeight apart), more where it is dark than where it is bright.
// An effect over a fragment program of its own.

#include "graphics/shaders/BasicShader.h"

namespace com::tessary::graphics::shaders {

class BloomShader : public BasicShader {
  DD_OBJECT(BloomShader)
 public:
  BloomShader(double currPixelWeight = 0.25, double neighborPixelWeight = 0.004, double sampleX = 4,
              double sampleY = 3, double lowThreshold = 0.4, double mediumThreshold = 0.6,
              double lowMultiplier = 0.012, double mediumMultiplier = 0.009, double highMultiplier = 0.0075);
};

}  // namespace com::tessary::graphics::shaders
