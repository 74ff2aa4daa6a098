#pragma once
// A 4 by 5 colour transform (rows: new red, green, blue, alpha; columns: the
// weights of the source red, green, blue, alpha and an offset on the 0..255
// scale), built up from named adjustments and handed to the display list as a
// ColorMatrixFilter. A new matrix is the identity.
//
// Every adjustment replaces the matrix M by M·A over M's four colour columns:
// the adjustment A acts on a colour first, and M's earlier offsets are dropped
// (the new offsets are M's weights applied to A's offsets).
//
//   auto tint = core::make<ColorMatrix>();
//   tint->colorize(0x336699);
//   sprite->setFilters({tint->getFilter()});
//
// Owns its value list and its two hue matrices. Made with core::make: the
// adjustments return references to the matrix itself.

#include <array>
#include <cstdint>

#include "core/Array.h"
#include "utils/ColorDeficiencyTypes.h"

namespace platform::display {
class ColorMatrixFilter;
}

namespace com::tessary::utils {

class ARGB;

class ColorMatrix : public core::Object {
  DD_OBJECT(ColorMatrix)
 public:
  using Values = std::array<double, 20>;

  static double LUMA_R, LUMA_G, LUMA_B;
  static double LUMA_R2, LUMA_G2, LUMA_B2;
  static double INV3;

  double m11 = 1, m12 = 0, m13 = 0, m14 = 0, m15 = 0;
  double m21 = 0, m22 = 1, m23 = 0, m24 = 0, m25 = 0;
  double m31 = 0, m32 = 0, m33 = 1, m34 = 0, m35 = 0;
  double m41 = 0, m42 = 0, m43 = 0, m44 = 1, m45 = 0;
  // The value list of the last getFilter, reused by every later one.
  core::Ref<core::Array> matrix = core::make<core::Array>();
  core::Ref<ColorMatrix> preHue;
  core::Ref<ColorMatrix> postHue;
  bool hueInitialized = false;

  ColorMatrix() = default;

  core::Ref<ColorMatrix> invert();
  core::Ref<ColorMatrix> adjustSaturation(double s);
  core::Ref<ColorMatrix> adjustBrightnessRGB(double r, double g, double b);
  core::Ref<ColorMatrix> adjustBrightness(double v);
  core::Ref<ColorMatrix> adjustContrastRGB(double r, double g, double b);
  core::Ref<ColorMatrix> adjustContrast(double v);
  core::Ref<ColorMatrix> adjustHue(double degrees);
  core::Ref<ColorMatrix> luminance2Alpha();
  core::Ref<ColorMatrix> adjustAlphaContrast(double v);
  core::Ref<ColorMatrix> colorize(int32_t rgb, double amount = 1);
  core::Ref<ColorMatrix> setChannels(int32_t r = 1, int32_t g = 2, int32_t b = 4, int32_t a = 8);
  core::Ref<ColorMatrix> average(double r = 0.33333333, double g = 0.33333333, double b = 0.33333333);
  core::Ref<ColorMatrix> threshold(double t, double factor = 256);
  core::Ref<ColorMatrix> desaturate();
  core::Ref<ColorMatrix> setMultiplicators(double r = 1, double g = 1, double b = 1, double a = 1);
  core::Ref<ColorMatrix> thresholdAlpha(double t, double factor = 256);
  core::Ref<ColorMatrix> averageRGB2Alpha();
  core::Ref<ColorMatrix> invertAlpha();
  core::Ref<ColorMatrix> rgb2Alpha(double r, double g, double b);
  core::Ref<ColorMatrix> setAlpha(double a);
  core::Ref<ColorMatrix> rotateRed(double degrees);
  core::Ref<ColorMatrix> rotateGreen(double degrees);
  core::Ref<ColorMatrix> rotateBlue(double degrees);
  core::Ref<ColorMatrix> shearRed(double x, double y);
  core::Ref<ColorMatrix> shearGreen(double x, double y);
  core::Ref<ColorMatrix> shearBlue(double x, double y);
  // Fails with the null-access error for a null kind, leaving the matrix.
  core::Ref<ColorMatrix> applyColorDeficiency(const core::Ref<core::EnumValue>& kind);
  core::Ref<ColorMatrix> applyColorDeficiency(ColorDeficiencyTypes::Kind kind);

  core::Ref<ColorMatrix> identity();
  core::Ref<ColorMatrix> clearChannels(bool red = false, bool green = false, bool blue = false,
                                       bool alpha = false);
  void set(const Values& values);
  void mul(const Values& a);
  // Hue rotation about the grey axis, through preHue and postHue.
  core::Ref<ColorMatrix> rotateHue(double degrees);
  // Builds whichever of preHue and postHue is missing (once).
  void initHue();
  core::Ref<core::Array> transformVector(core::Ref<core::Array> values) const;
  // Channels of source are taken as fractions 0..1, computed on 0..255,
  // rounded, clamped to 0..255 and stored back as fractions by the byte
  // rule of ARGB. source and target may be the same object.
  core::Ref<ARGB> applyMatrix(core::Ref<ARGB> source, core::Ref<ARGB> target) const;
  core::Ref<core::Array> toArray(core::Ref<core::Array> values) const;
  core::Ref<platform::display::ColorMatrixFilter> getFilter();

  static core::Ref<ColorMatrix> mulMatrixMatrix(core::Ref<ColorMatrix> a, core::Ref<ColorMatrix> b,
                                                core::Ref<ColorMatrix> out);
  static core::Ref<ColorMatrix> blendMatrixMatrix(core::Ref<ColorMatrix> a, core::Ref<ColorMatrix> b,
                                                  core::Ref<ColorMatrix> out, double amount);

  Values values() const;
  void assign(const Values& v);

 private:
  core::Ref<ColorMatrix> self() { return core::Ref<ColorMatrix>(this); }
  core::Ref<ColorMatrix> apply(const Values& a) {
    mul(a);
    return self();
  }
};

}  // namespace com::tessary::utils
