// The seven colour filters: three fixed matrices and four made by a fresh
// ColorMatrix, so each filter's matrix is exactly its own adjustment.
#include "behavior/Script.h"
#include "core/ClassBuilder.h"
#include "platform/display/ColorMatrixFilter.h"
#include "utils/ColorMatrix.h"

namespace com::tessary::behavior {

using platform::display::ColorMatrixFilter;
using utils::ColorMatrix;

// Each row makes one output channel from red, green, blue, alpha and a constant. The three colour
// rows are equal, so the result is grey: red 100, green 50 and blue 50 give 100 in each channel.
// The last row passes alpha through.
Script::Filter Script::createGrayscaleFilter() {
  return core::make<ColorMatrixFilter>(std::array<double, 20>{0.5, 0.5, 0.5, 0, 0,  //
                                                              0.5, 0.5, 0.5, 0, 0,  //
                                                              0.5, 0.5, 0.5, 0, 0,  //
                                                              0, 0, 0, 1, 0});
}

// The weights of each row add up to 1, so a grey keeps its level before the constants warm it:
// grey 100 becomes red 130, green 120 and blue 100.
Script::Filter Script::createSepiaFilter() {
  return core::make<ColorMatrixFilter>(std::array<double, 20>{0.34, 0.33, 0.33, 0, 30,  //
                                                              0.33, 0.34, 0.33, 0, 20,  //
                                                              0.33, 0.33, 0.34, 0, 0,   //
                                                              0, 0, 0, 1, 0});
}

// Each colour becomes 255 minus itself, so 200 turns into 55. Alpha is kept, so transparent areas
// stay transparent.
Script::Filter Script::createNegativeFilter() {
  return core::make<ColorMatrixFilter>(std::array<double, 20>{-1, 0, 0, 0, 255,  //
                                                              0, -1, 0, 0, 255,  //
                                                              0, 0, -1, 0, 255,  //
                                                              0, 0, 0, 1, 0});
}

Script::Filter Script::createTintFilter(int32_t color, double amount) {
  return core::make<ColorMatrix>()->colorize(color, amount)->getFilter();
}

// The hue turn comes first. The saturation of 1 after it is the value createSaturationFilter
// passes for 100.
Script::Filter Script::createHueFilter(double angle) {
  return core::make<ColorMatrix>()->adjustHue(angle)->adjustSaturation(1)->getFilter();
}

// Takes a percentage: 50 reaches the matrix as 0.5.
Script::Filter Script::createSaturationFilter(double saturation) {
  return core::make<ColorMatrix>()->adjustSaturation(saturation / 100)->getFilter();
}

// A percentage as well, so -25 becomes -0.25.
Script::Filter Script::createBrightnessFilter(double brightness) {
  return core::make<ColorMatrix>()->adjustBrightness(brightness / 100)->getFilter();
}

void script::registerFilters(core::ClassBuilder<Script>& b) {
  using S = Script;
  // The lists in braces are defaults for trailing arguments: a tint called without any uses colour
  // 0 and amount 1.
  b.staticMethod("createGrayscaleFilter", &S::createGrayscaleFilter)
      .staticMethod("createSepiaFilter", &S::createSepiaFilter)
      .staticMethod("createNegativeFilter", &S::createNegativeFilter)
      .staticMethod("createTintFilter", &S::createTintFilter, {0, 1.0})
      .staticMethod("createHueFilter", &S::createHueFilter, {0.0})
      .staticMethod("createSaturationFilter", &S::createSaturationFilter, {0.0})
      .staticMethod("createBrightnessFilter", &S::createBrightnessFilter, {0.0});
}

}  // namespace com::tessary::behavior
