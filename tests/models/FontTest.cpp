// Font resources over written descriptions and glyph images: scaled paths,
// the default font's glyphs after an unload, lspace detection, retries.

#include <gtest/gtest.h>

#include "ModelFixture.h"
#include "io/zrf/ZrfFont.h"
#include "models/Font.h"
#include "platform/display/BitmapData.h"
#include "utils/LazyIntMap.h"
#include "zrfwriter/ZrfWriter.h"

using com::tessary::Data;
using com::tessary::Engine;
using com::tessary::models::Font;

namespace {

// Describes two glyphs, codes 65 and 32. Only glyph 65 takes glyphHeight, and its yoffset of 1
// adds to it: a height of 12 ends at 13. The lspace attribute is written only on request, as its
// presence alone matters to isBitmapFont().
std::string description(int lineHeight, int glyphHeight, bool lspace) {
  return std::string("<font><info face=\"x\"") + (lspace ? " lspace=\"2\"" : "") + "/><common lineHeight=\"" +
         std::to_string(lineHeight) + "\"/><chars count=\"2\"><char id=\"65\" x=\"0\" y=\"0\" width=\"6\" height=\"" +
         std::to_string(glyphHeight) + "\" xoffset=\"0\" yoffset=\"1\" xadvance=\"7\"/><char id=\"32\" x=\"6\" y=\"0\" "
         "width=\"3\" height=\"1\" xoffset=\"0\" yoffset=\"0\" xadvance=\"4\"/></chars></font>";
}

// An opaque white image of 16 by 16 covers both glyph rectangles, which reach no further than x 9
// and, in these tests, y 12.
std::vector<uint8_t> png() {
  auto image = platform::display::BitmapData::create(16, 16, true, 0xFFFFFFFF);
  return image->encodePng(image->rect());
}

// Sets up one font in an inactive atlas but writes no font files; each test adds those it needs.
// Scale and image folder are static, so TearDown() puts them back for later tests.
class FontTest : public modeltest::ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    // Together with the folder below and the resource's identifier this leads to paths such as
    // assets/graphics/2x/font-5.fnt.
    Engine::SCALE = 2;
    Engine::IMG_BASE = "2x";
    set.atlases = {{1, "Fonts", false, {5}}};
    set.resources = {[](zrf::io::ZrfWriter& w) {
      auto r = core::make<com::tessary::io::zrf::ZrfFont>(w);
      r->allocateNew();
      r->setId(5);
      r->setAtlasID(1);
      r->setName("Title");
      return core::Dynamic(r);
    }};
    set.write();
    com::tessary::models::GameModel::get();
  }
  void TearDown() override {
    Font::resetStatics();
    Engine::SCALE = 1;
    Engine::IMG_BASE.clear();
    ModelTest::TearDown();
  }
  Font* font() { return Data::get().resources->get(5).as<Font>(); }
};

TEST_F(FontTest, ScaledFilesLoadWithTheAtlasAndUnloadToTheDefaultGlyphs) {
  set.writeText("assets/graphics/2x/font-5.fnt", description(20, 12, false));
  set.writeFile("assets/graphics/2x/font-5.png", png());
  set.writeText("assets/graphics/default-font.fnt", description(9, 8, true));
  set.writeFile("assets/graphics/default-font.png", png());
  Font* f = font();
  ASSERT_TRUE(f);
  EXPECT_FALSE(f->graphicsLoaded);
  EXPECT_EQ(f->getHeight(), 0) << "an inactive atlas loads nothing";

  // This load fills Font::defaultFont, which the unload further down falls back to, so it has to
  // come first.
  auto builtIn = Font::create(-1, 0, "", true);
  builtIn->loadGraphics();
  ASSERT_TRUE(builtIn->graphicsLoaded);
  EXPECT_DOUBLE_EQ(builtIn->fontScale, 2);
  EXPECT_TRUE(builtIn->font->isDefault);
  EXPECT_EQ(Font::defaultFont, builtIn->font);

  Data::get().loadAtlas(1);
  ASSERT_TRUE(f->graphicsLoaded);
  // Glyph 65 sets the height: offset 1 plus 12 gives 13, above the space's 1. The line height of
  // 20 goes to lineSpacing instead.
  EXPECT_EQ(f->getHeight(), 13);
  EXPECT_EQ(f->font->lineSpacing, 20);
  EXPECT_EQ(f->font->get_numLetters(), 2);
  f->setLetterSpacing(2.9);
  // Fractions are cut towards zero: 2.9 becomes 2, and -1.5 becomes -1 where rounding down would
  // give -2.
  EXPECT_EQ(f->letterSpacing, 2);
  f->setLetterSpacing(-1.5);
  EXPECT_EQ(f->letterSpacing, -1);
  auto first = f->font;
  f->reloadGraphics(-1);
  EXPECT_NE(f->font, first) << "every load makes a new bitmap font";

  Data::get().unloadAtlas(1);
  EXPECT_FALSE(f->graphicsLoaded);
  EXPECT_EQ(f->font, Font::defaultFont);
  // The unload also resets scale and letter spacing, so nothing set for the scaled glyphs carries
  // over to the default ones.
  EXPECT_DOUBLE_EQ(f->fontScale, 1);
  EXPECT_EQ(f->letterSpacing, 0);
  EXPECT_TRUE(traces.size() == 2u) << "only the atlas lines: " << traces.size();
}

TEST_F(FontTest, LspaceMarksABitmapFontDescription) {
  set.writeText("assets/graphics/2x/font-5.fnt", description(20, 12, true));
  // Without a document the font reads its own description from disk. No image is needed for the
  // answer.
  EXPECT_TRUE(font()->isBitmapFont());
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_string(description(20, 12, false).c_str()));
  // A document passed in takes precedence over the file, which still has lspace.
  EXPECT_FALSE(font()->isBitmapFont(&doc));
}

TEST_F(FontTest, AMissingFileIsTracedAndRetriedOnTheNextLoad) {
  Data::get().loadAtlas(1);
  EXPECT_FALSE(font()->graphicsLoaded);
  // Built during the load (and loaded there), then loaded as a member.
  const int missing = count("Could not load font: assets/graphics/2x/font-5.fnt");
  EXPECT_EQ(missing, 2);
  // The tags are never closed, so parsing fails and is reported exactly like a missing file.
  set.writeText("assets/graphics/2x/font-5.fnt", "<font><chars>");
  font()->loadGraphics();
  EXPECT_EQ(count("Could not load font: assets/graphics/2x/font-5.fnt"), missing + 1) << "malformed XML";
  set.writeText("assets/graphics/2x/font-5.fnt", description(20, 12, false));
  font()->loadGraphics();
  // With the description readable, the load gets one step further and now stops at the image, so
  // the trace names the .png.
  EXPECT_EQ(count("Could not load font: assets/graphics/2x/font-5.png"), 1);
  set.writeFile("assets/graphics/2x/font-5.png", png());
  font()->loadGraphics();
  EXPECT_TRUE(font()->graphicsLoaded);
  EXPECT_FALSE(font()->font->isDefault);
}

}  // namespace
