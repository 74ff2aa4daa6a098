// The seven colour filters applied to pixels through filterImage, exact on
// the CPU store.

#include "ScriptFixture.h"
#include "platform/display/BitmapData.h"
#include "platform/display/ColorMatrixFilter.h"

namespace scripttest {
namespace {

using platform::display::BitmapData;

// Checks colour filters one pixel at a time. A filter from one of the create calls goes into the
// helper, which puts the input colour on a one-pixel image, lets filterImage rewrite it in place
// and reads the result back. The table compares whole ARGB values, so a change to alpha fails a
// case as surely as a change to a colour.
class FilterCallsTest : public ScriptTest {
 protected:
  // The pixel after the filter, on a 1 x 1 image.
  static uint32_t filtered(const Script::Filter& filter, uint32_t argb) {
    auto image = BitmapData::create(1, 1, true, argb);
    Script::filterImage(image, filter);
    return image->getPixel32(0, 0);
  }
};

// Results are clamped to a byte: brightness 50 lifts 100 to 227 (0xE3), while 200 would pass 255
// and stays there. Saturation 0 turns pure red into its luminance, 0.212671 * 255 = 54 (0x36).
TEST_F(FilterCallsTest, EachFilterChangesPixelsAsItsMatrixSays) {
  struct Case {
    const char* name;
    Script::Filter filter;
    uint32_t in, out;
  } cases[] = {
      {"negative", Script::createNegativeFilter(), 0xFF0A141E, 0xFFF5EBE1},
      {"negative keeps alpha", Script::createNegativeFilter(), 0x800A141E, 0x80F5EBE1},
      {"negative of transparent", Script::createNegativeFilter(), 0x000A141E, 0x00000000},
      {"sepia of black", Script::createSepiaFilter(), 0xFF000000, 0xFF1E1400},
      {"sepia of white", Script::createSepiaFilter(), 0xFFFFFFFF, 0xFFFFFFFF},
      {"saturation 0 of red", Script::createSaturationFilter(0), 0xFFFF0000, 0xFF363636},
      {"saturation 100", Script::createSaturationFilter(100), 0xFF336699, 0xFF336699},
      {"brightness 50 of 100", Script::createBrightnessFilter(50), 0xFF646464, 0xFFE3E3E3},
      {"brightness 50 of 200", Script::createBrightnessFilter(50), 0xFFC8C8C8, 0xFFFFFFFF},
      {"grey of 128", Script::createGrayscaleFilter(), 0xFF808080, 0xFFC0C0C0},
      {"grey of white", Script::createGrayscaleFilter(), 0xFFFFFFFF, 0xFFFFFFFF},
      {"hue 0", Script::createHueFilter(0), 0xFF336699, 0xFF336699},
      {"tint amount 0", Script::createTintFilter(0xFF0000, 0), 0xFF336699, 0xFF336699},
  };
  for (const auto& c : cases) EXPECT_EQ(filtered(c.filter, c.in), c.out) << c.name;

  // A full red tint: green and blue 0, red the pixel's luminance.
  uint32_t tinted = filtered(Script::createTintFilter(0xFF0000, 1), 0xFF808080);
  EXPECT_EQ(tinted & 0xFFFF, 0u);
  // The three luminance weights add up to 1, so a grey of 128 should give a red of about 128; the
  // tolerance of 1 allows for rounding.
  EXPECT_NEAR(double((tinted >> 16) & 0xFF), 128 * (0.212671 + 0.71516 + 0.072169), 1);
  // Both temporaries live until the comparison ends, so two separate filters cannot share an
  // address here.
  EXPECT_NE(Script::createGrayscaleFilter().get(), Script::createGrayscaleFilter().get()) << "a new filter each call";
}

}  // namespace
}  // namespace scripttest
