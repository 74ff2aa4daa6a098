// The built-in font, static texts and the statistics overlay.
#include <gtest/gtest.h>

#include "PlatformTestEnvironment.h"
#include "platform/sys/Timer.h"
#include "platform/text/DebugFont.h"
#include "platform/text/StaticText.h"
#include "platform/text/StatsOverlay.h"

namespace platform::test {
namespace {

using text::DebugFont;

// Checks text drawing from the bottom up: single glyph pixels and measured sizes, then a text
// object that renders glyphs into its own bitmap, then an overlay that rewrites its text as frames
// pass. The bitmap test reuses the dash of the glyph test, shifted by the padding.
TEST(Text, DebugFontGlyphsAndMeasures) {
  // "I" is a vertical bar in the middle column with serifs; "-" one row.
  EXPECT_TRUE(DebugFont::pixel('I', 2, 3));
  EXPECT_FALSE(DebugFont::pixel('I', 0, 3));
  EXPECT_TRUE(DebugFont::pixel('-', 0, 3));
  EXPECT_FALSE(DebugFont::pixel('-', 0, 2));
  EXPECT_FALSE(DebugFont::pixel(' ', 2, 3));
  EXPECT_EQ(DebugFont::measureWidth("abc"), 17);
  // The widest line counts, with no gap after its last glyph: four cells of 6 less 1 give 23, as
  // three give 17.
  EXPECT_EQ(DebugFont::measureWidth("ab\nabcd"), 23);
  EXPECT_EQ(DebugFont::measureHeight("ab\nabcd"), 15);
}

TEST(Text, StaticTextRedrawsOnlyOnChange) {
  auto t = core::make<text::StaticText>("-", 0xFF0000);
  auto img = t->bitmapData();
  ASSERT_TRUE(img);
  EXPECT_EQ(img->width(), 7);
  EXPECT_EQ(img->getPixel32(1, 4), 0xFFFF0000u);  // the dash, after one pixel of padding
  EXPECT_EQ(img->getPixel32(1, 3), 0u);
  uint64_t v = img->version();
  // Setting equal values must leave the version alone.
  t->setText("-");
  t->setColor(0xFF0000);
  EXPECT_EQ(t->bitmapData()->version(), v);
  t->setColor(0x00FF00);
  EXPECT_EQ(t->bitmapData()->getPixel32(1, 4), 0xFF00FF00u);
}

TEST(Text, StatsOverlayCountsFramesWhileOnStage) {
  sys::setManualClock(true);
  auto overlay = core::make<text::StatsOverlay>();
  stage().addChild(overlay);
  stage().setFrameRate(65);
  application().runFor(1000);
  EXPECT_EQ(overlay->text().rfind("FPS: ", 0), 0u);
  // Matching one digit accepts rates from 60 to 69.
  EXPECT_NE(overlay->text().find("FPS: 6"), std::string::npos) << overlay->text();
  EXPECT_NE(overlay->text().find(" MB"), std::string::npos);
  EXPECT_GT(overlay->width(), 50);
  clearStage();
  // Off the stage, another second must not touch the text.
  std::string before = overlay->text();
  application().runFor(1000);
  EXPECT_EQ(overlay->text(), before);
}

}  // namespace
}  // namespace platform::test
