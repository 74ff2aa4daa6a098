#pragma once
// Contrast, saturation and brightness: brightness scales the colour,
// saturation mixes it with its intensity, contrast spreads it around 0.5.
// An effect over a fragment program of its own.

#include <string>

#include "graphics/shaders/BasicShader.h"

namespace com::tessary::graphics::shaders {

class CSBShader : public BasicShader {
  DD_OBJECT(CSBShader)
 public:
  CSBShader(double contrast = 1, double brightness = 1, double saturation = 1);
  void setContrast(double value) { setProperty("contrast", core::Dynamic(value)); }
  void setBrightness(double value) { setProperty("brightness", core::Dynamic(value)); }
  void setSaturation(double value) { setProperty("saturation", core::Dynamic(value)); }
  // An effect with the named parameter at the value and the other two at 1:
  // "contrast", "saturation", or brightness for any other name.
  static core::Ref<CSBShader> create(const std::string& name = "contrast", double value = 1);
};

}  // namespace com::tessary::graphics::shaders
