#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "GraphicsTestEnvironment.h"
#include "graphics/fonts/BitmapFont.h"
#include "graphics/fonts/DefaultFontGenerator.h"
#include "graphics/fonts/Label.h"

namespace {

using com::tessary::graphics::fonts::BitmapFont;
using com::tessary::graphics::fonts::DefaultFontGenerator;
using com::tessary::graphics::fonts::Label;
namespace pd = platform::display;

core::Ref<BitmapFont> generated() {
  DefaultFontGenerator::generateAndStoreDefaultFont();
  return BitmapFont::fetch("default");
}

// The set pixels of a glyph record of the packed text, by row.
std::vector<std::string> design(char letter) {
  const std::string& d = DefaultFontGenerator::fontData;
  for (size_t p = 0; p < d.size();) {
    const int w = d[p + 1] - '0', h = d[p + 2] - '0';
    if (d[p] == letter) {
      std::vector<std::string> rows;
      for (int r = 0; r < h; ++r) rows.push_back(d.substr(p + 3 + r * w, w));
      return rows;
    }
    p += 3 + w * h;
  }
  return {};
}

TEST(DefaultFont, MetricsOfTheBuiltInFont) {
  EXPECT_EQ(DefaultFontGenerator::fontData.size(), 2867u);
  auto font = generated();
  ASSERT_TRUE(font);
  EXPECT_EQ(font->get_numLetters(), 96);
  EXPECT_EQ(font->getFontHeight(), 7);
  EXPECT_EQ(font->lineSpacing, 0);
  EXPECT_EQ(font->getTextWidth("Hi"), 7);
  EXPECT_EQ(font->getTextWidth("A B"), 13);
  EXPECT_EQ(font->getTextWidth("A`B"), 10);  // no backtick glyph
  EXPECT_EQ(font->getTextWidth("\\"), 4);
  EXPECT_EQ(font->glyph('}')->tileID, 93);
  EXPECT_EQ(font->glyph('\'')->tileID, 64);
  // A second generation replaces the stored font; new labels use it.
  auto second = generated();
  EXPECT_NE(second.get(), font.get());
  EXPECT_EQ(core::make<Label>()->_font.get(), second.get());
}

TEST(DefaultFont, RenderedGlyphsAreTheDesigns) {
  auto font = generated();
  for (double alpha : {1.0, 0.5}) {
    auto img = pd::BitmapData::create(7, 7, true, 0);
    font->renderToImg(*img, "Hi", 0xFF8000, alpha, 0, 0, 0, 1);
    const auto h = design('H'), i = design('i');
    for (int y = 0; y < 7; ++y)
      for (int x = 0; x < 7; ++x) {
        bool set = false;
        if (y < 6 && x < 5) set = h[y][x] == '1';
        if (y < 6 && x >= 5) set = i[y][x - 5] == '1';
        const uint32_t p = img->getPixel32(x, y);
        if (set) {
          const uint32_t want = alpha == 1 ? 0xFFFF8000u : 0x7FFF8000u;
          EXPECT_TRUE(graphics_test::near(p, want)) << x << "," << y << " " << graphics_test::hex(p);
        } else {
          EXPECT_LE(p >> 24, 1u) << x << "," << y << " " << graphics_test::hex(p);
        }
      }
  }
}

// A record whose height is no digit draws nothing, and the records after it
// are still read: here B's cell stays background, so the strip's second
// glyph block is C's and goes to the second letter.
TEST(DefaultFont, ARecordWithoutAHeightEndsOnlyItself) {
  const std::string packed = DefaultFontGenerator::fontData;
  DefaultFontGenerator::fontData = std::string("A21") + "10" + "B2x" + "C31" + "110";
  auto font = generated();
  DefaultFontGenerator::fontData = packed;
  ASSERT_TRUE(font);
  EXPECT_EQ(font->_glyphString, "ABC");
  EXPECT_EQ(font->get_numLetters(), 2);
  ASSERT_TRUE(font->glyph('A'));
  EXPECT_EQ(font->glyph('A')->xadvance, 2);
  ASSERT_TRUE(font->glyph('B'));
  EXPECT_EQ(font->glyph('B')->tileID, 1);
  EXPECT_EQ(font->glyph('B')->xadvance, 3);
  EXPECT_FALSE(font->glyph('C'));
  generated();  // the built-in font back in the store
}

// The review sheet: every glyph at 4x, then "Hi", "A B" and the alphabet.
TEST(DefaultFont, ReviewSheet) {
  auto font = generated();
  const std::string all = [] {
    std::string s;
    for (int c = 32; c < 127; ++c) s.push_back(static_cast<char>(c));
    return s;
  }();
  const std::vector<std::string> lines = {all.substr(0, 32), all.substr(32, 32), all.substr(64), "Hi", "A B",
                                          "ABCDEFGHIJKLMNOPQRSTUVWXYZ", "abcdefghijklmnopqrstuvwxyz",
                                          "0O 1Il| 0123456789"};
  int width = 0;
  for (const auto& line : lines) width = std::max(width, font->getTextWidth(line, 4, 4));
  auto sheet = pd::BitmapData::create(width + 16, 4 * 9 * int(lines.size()) + 16, true, 0xFF202830);
  for (size_t k = 0; k < lines.size(); ++k)
    font->renderToImg(*sheet, lines[k], 0xFFFFFF, 1, 8, 8 + int(k) * 36, 4, 4);
  const std::string dir = std::string(DD_GRAPHICS_REVIEW_DIR);
  std::filesystem::create_directories(dir);
  const auto png = sheet->encodePng(sheet->rect());
  FILE* f = std::fopen((dir + "/default-font.png").c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fwrite(png.data(), 1, png.size(), f);
  std::fclose(f);
  EXPECT_GT(png.size(), 100u);
}

}  // namespace
