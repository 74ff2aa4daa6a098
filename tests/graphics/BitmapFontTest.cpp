#include <gtest/gtest.h>

#include "GraphicsTestEnvironment.h"
#include "core/Reflect.h"
#include "graphics/fonts/BitmapFont.h"
#include "platform/display/Tilemap.h"
#include "support/GameDataSet.h"

namespace {

using com::tessary::graphics::fonts::BitmapFont;
using gamedata::DataSet;
namespace pd = platform::display;

core::Ref<BitmapFont> load(const DataSet::FontSpec& spec) {
  pugi::xml_document doc;
  doc.load_string(DataSet::fontDescription(spec).c_str());
  auto font = core::make<BitmapFont>();
  font->loadAngelCode(DataSet::fontImage(spec), doc);
  return font;
}

// A and B advance 5, C 2; "~x0041" reads as A.
DataSet::FontSpec abc() {
  DataSet::FontSpec s;
  s.glyphs = {{'A', 0, 0, 4, 6, 5}, {'B', 5, 0, 4, 6, 5}, {'C', 10, 0, 2, 6, 2}, {' ', 0, 8, 0, 0, 3}};
  return s;
}

TEST(BitmapFont, TextWidthSumsAdvancesAndSpacesTheGlyphsDrawn) {
  auto font = load(abc());
  struct Case {
    const char* text;
    double spacing, scale;
    int32_t width;
  } cases[] = {
      {"", 2, 1, 0},
      {"A", 2, 1, 5},            // one glyph: no spacing
      {"AB", 2, 1, 12},          // 5 + 5 + 2
      {"AC", 0, 1.5, 11},        // floor(7 × 1.5 + 0.5)
      {"~x0041", 1, 1, 5},       // one escaped glyph: no spacing
      {"A~x0042", 1, 1, 11},     // two glyphs, one gap
      {"AzB", 1, 1, 11},         // z has no glyph: neither advance nor gap
      {"zz", 3, 1, 0},           // no glyph at all
      {"A B", 0, 1, 13},         // the space advances
  };
  for (const Case& c : cases) EXPECT_EQ(font->getTextWidth(c.text, c.spacing, c.scale), c.width) << c.text;
}

TEST(BitmapFont, RenderPlacesTilesAtTheAdvancesAndEscapesAreOneCode) {
  auto font = load(abc());
  pd::Tilemap tiles(100, 20, font->getTileset());
  font->render(tiles, "~x0041 B", 0.5, 3, 4, 1, 1.0);
  ASSERT_EQ(tiles.numTiles(), 2);  // the space adds no tile
  EXPECT_EQ(tiles.tileAt(0).x, 3);
  EXPECT_EQ(tiles.tileAt(0).alpha, 0.5);
  EXPECT_EQ(tiles.tileAt(1).x, 3 + 6 + 4);  // A 5 + 1, space 3 + 1
  EXPECT_EQ(font->_point.x, 3 + 6 + 4 + 6);
  // A tilde not followed by x is a character; an escape without hex digits is code 0.
  EXPECT_EQ(font->getTextWidth("~A"), 5);
  EXPECT_EQ(BitmapFont::escapeCode("~xzz", 2), 0);
}

TEST(BitmapFont, DescriptionRules) {
  DataSet::FontSpec s;
  s.glyphs = {{'W', 0, 0, 9, 5, 7, 3, 0}, {' ', 10, 0, 0, 0, 4, 0, 6}, {-1, 20, 0, 2, 2, 2}, {'Q', 0, 0, 1, 1, 1},
              {'Q', 30, 0, 4, 4, 4}};
  auto font = load(s);
  auto* w = font->glyph('W');
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->xadvance, 9);  // wider than its advance
  EXPECT_EQ(w->xoffset, 0);
  EXPECT_EQ(font->glyph(' ')->yoffset, 1);  // whatever the description says
  EXPECT_EQ(font->getTextWidth("\xFF"), 2);  // byte 255 is code -1
  EXPECT_EQ(font->glyph('Q')->tileID, 4);    // the later glyph of a code wins
  EXPECT_EQ(font->get_numLetters(), 5);
  EXPECT_EQ(font->getFontHeight(), 5);
  EXPECT_EQ(font->lineSpacing, 10);
  EXPECT_TRUE(font->containsCharacter(" "));
  EXPECT_TRUE(font->containsCharacter(""));
  EXPECT_FALSE(font->containsCharacter("Z"));
}

TEST(BitmapFont, BadDescriptionsAndImages) {
  pugi::xml_document doc;
  doc.load_string(R"(<font><common lineHeight="12.5"/><chars>
      <char id="65" x="0" y="0" width="12.5" height="x" xadvance="0x10"/>
      <char id="300" x="0" y="0" width="2" height="2" xadvance="2"/></chars></font>)");
  auto font = core::make<BitmapFont>();
  EXPECT_FALSE(font->containsCharacter(""));  // never loaded
  EXPECT_TRUE(core::getField(*font, "_glyphString").isNull());
  font->loadAngelCode(nullptr, doc);
  EXPECT_EQ(font->get_numLetters(), 0);  // a null image leaves it empty
  EXPECT_EQ(font->getTextWidth("A"), 0);
  font->loadAngelCode(pd::BitmapData::create(16, 16, true, 0xFFFFFFFF), doc);
  EXPECT_EQ(font->lineSpacing, 12);
  EXPECT_EQ(font->glyph('A')->xadvance, 16);  // "0x10" read as hexadecimal
  EXPECT_EQ(font->_tileset->getRect(0).width, 12);
  EXPECT_EQ(font->_tileset->getRect(0).height, 1);  // no digits: 0, made 1
  EXPECT_TRUE(font->containsCharacter("\xC4\xAC"));  // code 300 as UTF-8
  // Disposed: measures nothing, renders nothing.
  font->dispose();
  EXPECT_EQ(font->getTextWidth("A"), 0);
  pd::Tilemap tiles(10, 10);
  font->render(tiles, "A", 1, 0, 0, 0, 1);
  EXPECT_EQ(tiles.numTiles(), 0);
  platform::geom::Rectangle r(0, 0, 1, 1);
  font->setGlyph('B', r, 0);
  EXPECT_EQ(font->get_numLetters(), 0);
}

TEST(BitmapFont, GlyphRectanglesOutsideTheImageDrawTransparent) {
  // The glyph's rectangle runs 3 pixels past the right edge of a red image.
  pugi::xml_document doc;
  doc.load_string(R"(<font><chars><char id="65" x="2" y="0" width="6" height="4" xadvance="6"/></chars></font>)");
  auto font = core::make<BitmapFont>();
  font->loadAngelCode(pd::BitmapData::create(5, 4, true, 0xFFFF0000), doc);
  auto out = pd::BitmapData::create(10, 4, true, 0);
  font->renderToImg(*out, "A", 0xFFFFFF, 1, 0, 0, 0, 1);
  for (int x = 0; x < 10; ++x) {
    const uint32_t p = out->getPixel32(x, 1);
    if (x < 3)
      EXPECT_TRUE(graphics_test::near(p, 0xFFFF0000)) << x << " " << graphics_test::hex(p);
    else
      EXPECT_EQ(p >> 24, 0u) << x << " " << graphics_test::hex(p);
  }
}

TEST(BitmapFont, GlyphStripScan) {
  // Grey background; blocks of 2 × 3 and 3 × 3 in one band and one 1 × 2 block
  // below; one background-grey pixel with another alpha inside the first.
  auto image = pd::BitmapData::create(10, 8, true, 0xFF888888);
  image->fillRect({1, 1, 2, 3}, 0xFFFFFFFF);
  image->setPixel32(1, 2, 0x40888888);
  image->fillRect({4, 1, 3, 3}, 0x00000000);
  image->fillRect({1, 5, 1, 2}, 0xFF00FF00);
  auto font = core::make<BitmapFont>();
  font->loadPixelizer(image, "ab");
  EXPECT_EQ(font->get_numLetters(), 3);
  ASSERT_NE(font->glyph('a'), nullptr);
  EXPECT_EQ(font->glyph('a')->xadvance, 2);
  EXPECT_EQ(font->glyph('b')->xadvance, 3);
  ASSERT_NE(font->glyph(0), nullptr);  // the surplus block
  EXPECT_EQ(font->glyph(0)->tileID, 2);
  EXPECT_EQ(font->getFontHeight(), 3);
  // The grey pixel of other alpha is background for the scan (it ends the
  // first block's column) but keeps its alpha; exact grey becomes transparent.
  const auto& sheet = *font->getTileset()->bitmapData();
  EXPECT_EQ(sheet.getPixel32(0, 0), 0u);
  EXPECT_EQ(sheet.getPixel32(1, 2), 0x40888888u);
  EXPECT_EQ(image->getPixel32(0, 0), 0xFF888888u);  // the source is unchanged
  EXPECT_EQ(font->_tileset->getRect(0), platform::geom::Rectangle(1, 1, 2, 1));
}

TEST(BitmapFont, StoreAndFetchByName) {
  auto a = core::make<BitmapFont>(), b = core::make<BitmapFont>();
  BitmapFont::store("fixture", a);
  BitmapFont::store("fixture", b);
  EXPECT_EQ(BitmapFont::fetch("fixture").get(), b.get());
  EXPECT_FALSE(BitmapFont::fetch("never stored"));
  EXPECT_EQ(BitmapFont::toARGB(0xFF0000, 0x180), static_cast<int32_t>(0x80FF0000u));
}

}  // namespace
