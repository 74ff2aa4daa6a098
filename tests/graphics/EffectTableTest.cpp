// Each effect's program against a CPU evaluation of its formula, over a test
// picture of gradients, colour patches and a one-pixel grid, sampled as the
// pass samples its nearest-filtered capture texture; within 2/255 per channel.

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

#include "EffectsFixture.h"
#include "GraphicsTestEnvironment.h"
#include "graphics/shaders/BloomShader.h"
#include "graphics/shaders/BlurShader.h"
#include "graphics/shaders/CSBShader.h"
#include "graphics/shaders/ExternalShader.h"
#include "graphics/shaders/GrainShader.h"
#include "graphics/shaders/GrayscaleShader.h"
#include "graphics/shaders/HueShader.h"
#include "graphics/shaders/InlineShader.h"
#include "graphics/shaders/InvertShader.h"
#include "graphics/shaders/PostProcess.h"
#include "graphics/shaders/ScanlineShader.h"
#include "graphics/shaders/SepiaShader.h"
#include "graphics/shaders/SharpenShader.h"
#include "graphics/shaders/TintShader.h"
#include "platform/display/Bitmap.h"
#include "platform/display/Sprite.h"

namespace effects_test {
namespace {

namespace sh = com::tessary::graphics::shaders;
using core::make;
using core::Ref;
using graphics_test::hex;

using Rgba = std::array<double, 4>;

// Rows 0-199: gradients; 200-399: 16 colour patches of 120 x 100; 400-599:
// a one-pixel grid of coloured lines.
Ref<platform::display::BitmapData> testPicture() {
  static const uint32_t patches[16] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF,
                                       0xFFFFFF, 0x000000, 0x808080, 0x404040, 0xC0C0C0, 0xFF8000,
                                       0x8000FF, 0x00FF80, 0x336699, 0x996633};
  // Sixteen patches in rows of eight, so the patch lookup below stays inside the table only while
  // x / 120 is under 8, that is while kW is at most 960.
  auto img = platform::display::BitmapData::create(kW, kH, false);
  auto& px = img->mutableData();
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      uint32_t c;
      if (y < 200) {
        // Red climbs from 0 at the left edge to 255 at x = kW - 1 while blue falls by the same
        // amount. Green climbs from 0 to 255 down the 200 rows.
        const uint32_t r = static_cast<uint32_t>(x * 255 / (kW - 1)),
                       g = static_cast<uint32_t>(y * 255 / 199);
        c = r << 16 | g << 8 | (255 - r);
      } else if (y < 400) {
        // The integer division comes before the multiplication, which picks a whole row of eight.
        // At (250, 350) the index is 1 * 8 + 2 = 10, the 0xC0C0C0 patch.
        c = patches[(y - 200) / 100 * 8 + x / 120];
      } else {
        // Neighbouring columns always differ, and odd columns also differ from row to row, so a
        // program that samples one texel off shows up here even when the gradients would hide it.
        c = (x % 2 == 0) ? 0xF02010 : ((y % 2 == 0) ? 0x10E0F0 : 0x202020);
      }
      px[static_cast<size_t>(y) * kW + x] = 0xFF000000u | c;
    }
  return img;
}

// The picture as the pass's program sees it.
class Sampler {
 public:
  // Only a reference is kept, so the bitmap has to outlive the sampler.
  explicit Sampler(const platform::display::BitmapData& img) : img_(img) {}
  // The texture at (u, v): (0, 0) the bottom-left corner, nearest texel,
  // clamped to the edges.
  Rgba at(double u, double v) const {
    // floor sends a coordinate left of the picture to a negative column, which the clamp turns
    // into 0; u = 1 gives kW, which becomes kW - 1.
    int col = std::clamp(static_cast<int>(std::floor(u * kW)), 0, kW - 1);
    int row = std::clamp(static_cast<int>(std::floor(v * kH)), 0, kH - 1);
    // Texture rows count from the bottom and bitmap rows from the top, hence the flip: row 0 reads
    // bitmap row kH - 1.
    uint32_t p = img_.getPixel32(col, kH - 1 - row);
    return {((p >> 16) & 255) / 255.0, ((p >> 8) & 255) / 255.0, (p & 255) / 255.0, (p >> 24) / 255.0};
  }

 private:
  const platform::display::BitmapData& img_;
};

// The texture coordinates of the centre of picture pixel (x, y).
double uOf(int x) {
  // The half pixel puts the sample in the middle of its texel, so rounding can't tip it into a
  // neighbour.
  return (x + 0.5) / kW;
}
double vOf(int y) {
  // Flipped to match Sampler::at. The last picture row, y = kH - 1, gives 0.5 / kH, which at()
  // floors to row 0 and flips back to kH - 1.
  return (kH - y - 0.5) / kH;
}

using Formula = std::function<Rgba(const Sampler&, double u, double v)>;

class EffectTable : public EffectsTest {
 protected:
  void SetUp() override {
    EffectsTest::SetUp();
    picture = testPicture();
    engine->master->addChild(make<platform::display::Bitmap>(picture));
  }
  // Renders a frame through the effect and compares every pixel with the
  // formula; reports the first mismatches.
  void expectMatches(sh::BasicShader& effect, const Formula& formula) {
    // The effect is on for just this one frame. It is disabled again at the end, so that a test
    // can check several effects in turn, each against the plain picture.
    effect.enable();
    auto out = frame();
    Sampler s(*picture);
    int bad = 0;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        Rgba c = formula(s, uOf(x), vOf(y));
        // The formula's result is clamped and rounded to 8 bits per channel, as a stored pixel
        // would be: 0.5 becomes 127.5 and then 128. Only the first three components are used.
        uint32_t want = 0xFF000000u;
        for (int k = 0; k < 3; ++k)
          want |= static_cast<uint32_t>(std::lround(std::clamp(c[k], 0.0, 1.0) * 255)) << (16 - 8 * k);
        // Alpha is forced to opaque on both sides, so it is never compared, and the fourth
        // component a formula returns has no influence on the result.
        uint32_t got = out->getPixel32(x, y) | 0xFF000000u;
        // bad goes up only on a mismatch, and counting continues after the fifth message, so the
        // final check reports the full number of wrong pixels.
        if (!graphics_test::near(got, want, 2) && ++bad <= 5)
          ADD_FAILURE() << "at (" << x << ", " << y << "): " << hex(got) << ", formula " << hex(want);
      }
    EXPECT_EQ(bad, 0);
    effect.disable();
  }
  // Both the picture on the stage and the input of the formulas, so a change to its pixels would
  // reach both sides of the comparison.
  Ref<platform::display::BitmapData> picture;
};

// Scales all four components by k. It does not blend two colours; blends are built from this and
// add.
Rgba mix(const Rgba& a, double k) {
  return {a[0] * k, a[1] * k, a[2] * k, a[3] * k};
}
Rgba add(const Rgba& a, const Rgba& b) {
  return {a[0] + b[0], a[1] + b[1], a[2] + b[2], a[3] + b[3]};
}

TEST_F(EffectTable, Tint) {
  auto tint = make<sh::TintShader>(0xFF8000, 1.0);
  // At amount 1 the tint replaces the picture completely, so the formula ignores its sampler and
  // expects one flat colour.
  expectMatches(*tint, [](const Sampler&, double, double) { return Rgba{1.0, 128 / 255.0, 0.0, 1}; });
  EXPECT_DOUBLE_EQ(tint->getProperty("green"), 128 / 255.0);
  tint->setColor(0x0040FF);
  tint->setAmount(0.25);
  expectMatches(*tint, [](const Sampler& s, double u, double v) {
    Rgba c = s.at(u, v);
    // 0x0040FF has no red, 64 of green and full blue. A quarter of each is added to three quarters
    // of the picture, which leaves red with only its 0.75 share.
    return Rgba{c[0] * 0.75, c[1] * 0.75 + 0.25 * 64 / 255.0, c[2] * 0.75 + 0.25, 1};
  });
}

TEST_F(EffectTable, SharpenTakesOnePixelWidthForBothAxes) {
  auto sharpen = make<sh::SharpenShader>();
  EXPECT_EQ(sharpen->getProperty("amount"), 2);
  sharpen->setAmount(0.5);
  expectMatches(*sharpen, [](const Sampler& s, double u, double v) {
    // The vertical step is also 1 / kW. On a 960 by 600 picture that is 0.625 of a row, which from
    // a row's centre still lands in the next row with nearest sampling.
    const double step = 1.0 / kW;
    Rgba c = s.at(u, v);
    Rgba n = add(add(s.at(u + step, v), s.at(u - step, v)), add(s.at(u, v + step), s.at(u, v - step)));
    // The centre plus half the difference between four times itself and its four neighbours. A
    // centre of 0.6 among neighbours of 0.5 gives 0.6 + 0.5 * (2.4 - 2.0) = 0.8, and a flat area
    // stays as it is.
    return add(c, mix(add(mix(c, 4), mix(n, -1)), 0.5));
  });
}

TEST_F(EffectTable, SepiaInvertAndGrayscale) {
  expectMatches(*make<sh::SepiaShader>(), [](const Sampler& s, double u, double v) {
    Rgba c = s.at(u, v);
    // The red and green weights add up to more than 1, so bright colours rely on the clamp in
    // expectMatches: white comes to 1.351, 1.203 and 0.937, stored as 255, 255 and 239.
    return Rgba{0.393 * c[0] + 0.769 * c[1] + 0.189 * c[2], 0.349 * c[0] + 0.686 * c[1] + 0.168 * c[2],
                0.272 * c[0] + 0.534 * c[1] + 0.131 * c[2], c[3]};
  });
  expectMatches(*make<sh::InvertShader>(), [](const Sampler& s, double u, double v) {
    Rgba c = s.at(u, v);
    return Rgba{1 - c[0], 1 - c[1], 1 - c[2], c[3]};
  });
  expectMatches(*make<sh::GrayscaleShader>(), [](const Sampler& s, double u, double v) {
    Rgba c = s.at(u, v);
    double g = 0.299 * c[0] + 0.587 * c[1] + 0.114 * c[2];
    return Rgba{g, g, g, 1};
  });
}

TEST_F(EffectTable, ScanlineBlacksOutBandsFromTheBottom) {
  auto scan = make<sh::ScanlineShader>(2.0);
  expectMatches(*scan, [](const Sampler& s, double u, double v) {
    // v * kH is the height above the bottom edge in pixels, and even bands of two rows are black.
    // The lowest row has 0.5 / 2, band 0; the third has 2.5 / 2, band 1, and shows the picture.
    double row = std::floor(v * kH / 2.0);
    return std::fmod(row, 2.0) == 0 ? Rgba{0, 0, 0, 1} : s.at(u, v);
  });
  // Two black rows at the bottom, then two picture rows.
  scan->enable();
  auto out = frame();
  // Column 60 is even, where the grid is 0xF02010 in every row, so black here can only come from
  // the effect.
  EXPECT_EQ(out->getPixel32(60, kH - 1), 0xFF000000u);
  EXPECT_EQ(out->getPixel32(60, kH - 2), 0xFF000000u);
  EXPECT_EQ(out->getPixel32(60, kH - 3), picture->getPixel32(60, kH - 3));
  EXPECT_EQ(out->getPixel32(60, kH - 4), picture->getPixel32(60, kH - 4));
  EXPECT_EQ(out->getPixel32(60, kH - 5), 0xFF000000u);
}

Rgba hue(const Sampler& s, double u, double v, double h) {
  Rgba c = s.at(u, v);
  double Y = 0.299 * c[0] + 0.587 * c[1] + 0.114 * c[2];
  double I = 0.595716 * c[0] - 0.274453 * c[1] - 0.321263 * c[2];
  double Q = 0.211456 * c[0] - 0.522591 * c[1] + 0.311135 * c[2];
  double angle = std::atan2(Q, I) + h;
  double chroma = std::sqrt(I * I + Q * Q);
  double i2 = chroma * std::cos(angle), q2 = chroma * std::sin(angle);
  return {Y + 0.9563 * i2 + 0.6210 * q2, Y - 0.2721 * i2 - 0.6474 * q2, Y - 1.1070 * i2 + 1.7046 * q2, 1};
}

TEST_F(EffectTable, HueTurnsInYiq) {
  auto turned = make<sh::HueShader>(180.0);
  // The constructor takes degrees by default and stores radians; passing false to setHue below
  // stores the number unconverted.
  EXPECT_DOUBLE_EQ(turned->getProperty("hue"), M_PI);
  expectMatches(*turned, [](const Sampler& s, double u, double v) { return hue(s, u, v, M_PI); });
  turned->setHue(1.0, false);
  EXPECT_DOUBLE_EQ(turned->getProperty("hue"), 1.0);
  expectMatches(*turned, [](const Sampler& s, double u, double v) { return hue(s, u, v, 1.0); });
  // A turn of 0 gives the picture back, up to the coefficients.
  expectMatches(*make<sh::HueShader>(0.0), [](const Sampler& s, double u, double v) { return s.at(u, v); });
}

// Brightness comes first, then saturation as a blend with the intensity, then contrast around 0.5.
// Pure red at 1.4, 0.8, 0.6 has intensity 0.17, so red is (0.068 + 0.48) * 1.4 - 0.2 = 0.567,
// while green falls below 0 and is clamped.
Rgba csb(const Sampler& s, double u, double v, double contrast, double brightness, double saturation) {
  Rgba c = s.at(u, v);
  Rgba b = mix(c, brightness);
  double intensity = 0.2125 * b[0] + 0.7154 * b[1] + 0.0721 * b[2];
  Rgba out{};
  for (int k = 0; k < 3; ++k)
    out[k] = 0.5 * (1 - contrast) + (intensity * (1 - saturation) + b[k] * saturation) * contrast;
  out[3] = 1;
  return out;
}

TEST_F(EffectTable, ContrastSaturationBrightness) {
  expectMatches(*make<sh::CSBShader>(1.4, 0.8, 0.6),
                [](const Sampler& s, double u, double v) { return csb(s, u, v, 1.4, 0.8, 0.6); });
  auto grey = sh::CSBShader::create("saturation", 0);
  EXPECT_EQ(grey->getProperty("contrast"), 1);
  EXPECT_EQ(grey->getProperty("brightness"), 1);
  expectMatches(*grey, [](const Sampler& s, double u, double v) { return csb(s, u, v, 1, 1, 0); });
  // The name "hue" sets brightness. With contrast and saturation left at 1 the formula shrinks to
  // doubling each channel, which the expectation below uses directly.
  auto bright = sh::CSBShader::create("hue", 2);
  EXPECT_EQ(bright->getProperty("brightness"), 2);
  expectMatches(*bright, [](const Sampler& s, double u, double v) { return mix(s.at(u, v), 2); });
  EXPECT_EQ(sh::CSBShader::create()->getProperty("contrast"), 1);
}

TEST_F(EffectTable, BlurSamplesAlongItsDirection) {
  // Weights for the centre and for distances 1 to 4. The centre plus twice the others makes 1, so
  // a flat colour passes through unchanged.
  static const double w[5] = {0.2270270270, 0.1945945946, 0.1216216216, 0.0540540541, 0.0162162162};
  auto blur = [](double radius, double dx, double dy) {
    return [=](const Sampler& s, double u, double v) {
      const double step = radius / kW;
      Rgba sum{};
      for (int k = -4; k <= 4; ++k)
        sum = add(sum, mix(s.at(u + k * step * dx, v + k * step * dy), w[std::abs(k)]));
      sum[3] = 1;
      return sum;
    };
  };
  // Radii whose sample points stay clear of the texel edges in both axes.
  expectMatches(*make<sh::BlurShader>(1.3, 1.0, 1.0), blur(1.3, 1, 1));
  auto across = make<sh::BlurShader>();
  // Only the vertical direction is changed, so this match also pins the defaults: radius 2 and a
  // horizontal direction of 1.
  across->setDirectionY(0);
  expectMatches(*across, blur(2, 1, 0));
  across->setRadius(1.3);
  across->setDirectionX(0);
  across->setDirectionY(1);
  expectMatches(*across, blur(1.3, 0, 1));
}

TEST_F(EffectTable, BloomAddsItsNeighbourhood) {
  auto bloom = [](int sx, int sy) {
    return [=](const Sampler& s, double u, double v) {
      Rgba o = s.at(u, v);
      Rgba sum{};
      // Both ranges leave out their upper end, so the neighbourhood leans to one side: 4 and 3
      // give 8 * 6 = 48 samples. i moves vertically and j horizontally, and swapping them would
      // change the result.
      for (int i = -sx; i < sx; ++i)
        for (int j = -sy; j < sy; ++j) sum = add(sum, mix(s.at(u + j * 0.004, v + i * 0.004), 0.25));
      // The multiplier follows the centre's red alone and is smaller for brighter pixels. A flat
      // grey of 0.2 sums to 48 * 0.25 * 0.2 = 2.4, giving 2.4 * 2.4 * 0.012 + 0.2 = 0.269.
      double m = o[0] < 0.4 ? 0.012 : (o[0] < 0.6 ? 0.009 : 0.0075);
      Rgba out{};
      for (int k = 0; k < 4; ++k) out[k] = sum[k] * sum[k] * m + o[k];
      return out;
    };
  };
  auto standard = make<sh::BloomShader>();
  EXPECT_EQ(standard->getProperty("sampleY"), 3);
  expectMatches(*standard, bloom(4, 3));
  // No neighbour samples: the picture unchanged.
  expectMatches(*make<sh::BloomShader>(0.25, 0.004, 0.0),
                [](const Sampler& s, double u, double v) { return s.at(u, v); });
}

// Every pixel of out against f(before) per channel.
int countPixels(const platform::display::BitmapData& out, const platform::display::BitmapData& before,
                const std::function<bool(const int got[3], const int was[3])>& pred) {
  int n = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      uint32_t g = out.getPixel32(x, y), b = before.getPixel32(x, y);
      int got[3] = {int(g >> 16 & 255), int(g >> 8 & 255), int(g & 255)};
      int was[3] = {int(b >> 16 & 255), int(b >> 8 & 255), int(b & 255)};
      n += pred(got, was);
    }
  return n;
}

TEST_F(EffectsTest, GrainByItsProperties) {
  auto unchanged = [](const int got[3], const int was[3]) {
    return std::abs(got[0] - was[0]) <= 1 && std::abs(got[1] - was[1]) <= 1 && std::abs(got[2] - was[2]) <= 1;
  };
  Engine::elapsedTime = 16;
  // A grain amount of 0 changes nothing.
  auto picture = testPicture();
  auto shown = make<platform::display::Bitmap>(picture);
  engine->master->addChild(shown);
  auto none = make<sh::GrainShader>(0.0);
  none->enable();
  EXPECT_EQ(countPixels(*frame(), *picture, unchanged), kW * kH);
  // A white picture stays white: its luminance fades the grain out.
  auto white = platform::display::BitmapData::create(kW, kH, false, 0xFFFFFFFF);
  shown->setBitmapData(white);
  auto grain = make<sh::GrainShader>(0.3);
  grain->enable();
  EXPECT_EQ(countPixels(*frame(), *white, unchanged), kW * kH);
  // On mid grey, grey grain moves the three channels alike; coloured grain
  // does not.
  auto grey = platform::display::BitmapData::create(kW, kH, false, 0xFF606060);
  shown->setBitmapData(grey);
  // Compares how far each channel moved, not the channels themselves. From 96, a result of 100,
  // 100, 99 moved by 4, 4 and 3 and counts as alike; 100, 90, 96 does not.
  auto alike = [](const int got[3], const int was[3]) {
    return std::abs((got[0] - was[0]) - (got[1] - was[1])) <= 1 &&
           std::abs((got[0] - was[0]) - (got[2] - was[2])) <= 1;
  };
  auto moved = [](const int got[3], const int was[3]) { return got[0] != was[0]; };
  auto first = frame();
  EXPECT_EQ(countPixels(*first, *grey, alike), kW * kH);
  EXPECT_GT(countPixels(*first, *grey, moved), kW * kH / 4);
  // Another time, other grain.
  auto second = frame();
  // The same effect on the same grey, compared frame to frame, so any difference comes from the
  // grain having changed.
  EXPECT_GT(countPixels(*second, *first, [](const int a[3], const int b[3]) { return a[0] != b[0]; }),
            kW * kH / 4);
  grain->enableColor();
  EXPECT_EQ(grain->getProperty("colored"), 1);
  EXPECT_LT(countPixels(*frame(), *grey, alike), kW * kH / 2);
}

// Each channel takes the next one's value, so pure red comes out blue. The rotation has a
// direction, and running it the wrong way round would not match.
const char* const kSwap = R"(
varying vec2 vTexCoord;
uniform sampler2D uImage0;
void main() { gl_FragColor = vec4(texture2D(uImage0, vTexCoord).gbr, 1.0); }
)";

TEST_F(EffectTable, InlineAndExternalProgramsRun) {
  auto swap = [](const Sampler& s, double u, double v) {
    Rgba c = s.at(u, v);
    return Rgba{c[1], c[2], c[0], 1};
  };
  expectMatches(*make<sh::InlineShader>(kSwap), swap);
  // The file has to exist before the shader that names it is made. The shader gets the bare name,
  // while the file lies under assets/data.
  set.writeText("assets/data/swap.frag", kSwap);
  expectMatches(*make<sh::ExternalShader>("swap.frag"), swap);
  set.writeText("assets/data/swap.glslx",
                std::string("<shader><fragment><![CDATA[") + kSwap + "]]></fragment></shader>");
  expectMatches(*make<sh::ExternalShader>("swap.glslx"), swap);
}

}  // namespace
}  // namespace effects_test
