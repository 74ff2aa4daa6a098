#include <gtest/gtest.h>

#include "GraphicsTestEnvironment.h"
#include "core/Reflect.h"
#include "engine/Engine.h"
#include "graphics/fonts/BitmapFont.h"
#include "graphics/fonts/Label.h"
#include "graphics/fonts/TextAlign.h"
#include "support/GameDataSet.h"

namespace {

using com::tessary::Engine;
using com::tessary::graphics::fonts::BitmapFont;
using com::tessary::graphics::fonts::Label;
using com::tessary::graphics::fonts::TextAlign;
using gamedata::DataSet;
namespace pd = platform::display;

// Every glyph (the space too) advances 8 pixels; the font is 10 high.
core::Ref<BitmapFont> eightFont() {
  DataSet::FontSpec s;
  s.width = 64;
  s.height = 10;
  int x = 0;
  for (char c : std::string("ABCDEF")) {
    s.glyphs.push_back({c, x, 0, 7, 10, 8});
    x += 8;
  }
  s.glyphs.push_back({' ', 56, 0, 1, 9, 8});  // y offset 1 makes it 10 high too
  pugi::xml_document doc;
  doc.load_string(DataSet::fontDescription(s).c_str());
  auto font = core::make<BitmapFont>();
  font->loadAngelCode(DataSet::fontImage(s), doc);
  return font;
}

// The x of the first tile of each row of the character layer.
std::vector<double> rowStarts(const Label& l) {
  std::vector<double> xs;
  double lastY = -1;
  for (const pd::Tile& t : l._characterTilemap->tiles())
    if (t.y != lastY) xs.push_back(t.x), lastY = t.y;
  return xs;
}

class LabelTest : public ::testing::Test {
 protected:
  void SetUp() override { Engine::SCALE = 1; }
  core::Ref<Label> label(const std::string& text, int32_t field, bool multi = true, bool wrap = true) {
    auto l = core::make<Label>(eightFont());
    l->setWidth(field);
    l->set_multiLine(multi);
    l->set_wordWrap(wrap);
    l->set_text(text);
    return l;
  }
};

TEST_F(LabelTest, WordWrapAndSizes) {
  auto l = label("AAA BBB CC", 40);
  EXPECT_EQ(l->rows(), (std::vector<std::string>{"AAA", "BBB", "CC"}));
  EXPECT_EQ(l->_characterTilemap->width(), 40);
  EXPECT_EQ(l->_characterTilemap->height(), 30);
  l->set_multiLine(false);
  EXPECT_EQ(l->rows(), (std::vector<std::string>{"AAA"}));
  // A word wider than the field on an empty row is dropped.
  auto dropped = label("AAAAAA BB", 30);
  EXPECT_EQ(dropped->rows(), (std::vector<std::string>{"BB"}));
  // A new label drops every word: 1 x 1.
  auto fresh = core::make<Label>(eightFont());
  fresh->set_text("A");
  EXPECT_EQ(fresh->_characterTilemap->width(), 1);
  EXPECT_EQ(fresh->_characterTilemap->height(), 1);
  EXPECT_EQ(fresh->setWidth(0), 1);
  EXPECT_EQ(fresh->setWidth(-5), 1);
  EXPECT_EQ(fresh->_fieldWidth, 1);
}

TEST_F(LabelTest, AlignmentInAFixedField) {
  auto l = label("CC", 40);
  l->set_alignment(TextAlign::RIGHT);
  EXPECT_EQ(rowStarts(*l), (std::vector<double>{24}));
  l->set_alignment(TextAlign::CENTER);
  EXPECT_EQ(rowStarts(*l), (std::vector<double>{12}));
  for (int other : {0, 4}) {
    l->set_alignment(other);
    EXPECT_EQ(rowStarts(*l), (std::vector<double>{0})) << other;
  }
}

TEST_F(LabelTest, FreeWidthCentresOverTheMeasuredWidth) {
  auto l = label("AB\\nCCCC", 1);
  l->set_fixedWidth(false);
  l->set_alignment(TextAlign::CENTER);
  EXPECT_EQ(l->rows(), (std::vector<std::string>{"AB", "CCCC"}));
  EXPECT_EQ(l->_characterTilemap->width(), 32);
  EXPECT_EQ(rowStarts(*l), (std::vector<double>{8, 0}));
  // With padding the rows stay centred in the text area.
  l->set_padding(3);
  EXPECT_EQ(l->_characterTilemap->width(), 38);
  EXPECT_EQ(rowStarts(*l), (std::vector<double>{11, 3}));
  l->set_alignment(TextAlign::RIGHT);
  l->set_outline(true);
  // Right-aligned outlined rows end at the padding: the glyphs' right edge
  // and the outline's pixel beyond it lie inside the width (32 + 6 + 2).
  const double right = rowStarts(*l)[0] + 16;
  EXPECT_EQ(l->_characterTilemap->width(), 40);
  EXPECT_EQ(right + 1 + 3, l->_characterTilemap->width());
  // Only the first line without multi-line.
  l->set_multiLine(false);
  EXPECT_EQ(l->rows(), (std::vector<std::string>{"AB"}));
}

TEST_F(LabelTest, CutRowsKeepEveryCharacterThatFits) {
  EXPECT_EQ(label("ABCDEF", 20, true, false)->rows(), (std::vector<std::string>{"AB"}));
  // Not even the first character fits: one empty row per line.
  auto l = label("A\\nB", 1, true, false);
  EXPECT_EQ(l->rows(), (std::vector<std::string>{"", ""}));
  EXPECT_EQ(l->_characterTilemap->height(), 20);
  // Every character fits but not the word with its space: the row ends after
  // the word and the next word starts a row; nothing shows twice.
  EXPECT_EQ(label("ABC DE", 24, true, false)->rows(), (std::vector<std::string>{"ABC", "DE"}));
  // Two spaces in a row on a full row end it without showing anything twice.
  EXPECT_EQ(label("AB  C", 24, true, false)->rows(), (std::vector<std::string>{"AB", "C"}));
}

TEST_F(LabelTest, SettersCompareAndKeepEffectsExclusive) {
  auto l = label("AB", 40);
  l->set_shadow(true);
  EXPECT_FALSE(l->_outline);
  EXPECT_EQ(l->_characterTilemap->height(), 11);  // the shadow adds a row
  l->set_outline(true);
  EXPECT_FALSE(l->_shadow);
  EXPECT_EQ(l->_characterTilemap->width(), 42);
  EXPECT_EQ(l->_characterTilemap->height(), 12);
  l->set_outline(false);
  EXPECT_FALSE(l->_shadow);
  EXPECT_EQ(l->set_lineSpacing(-4), -4);
  EXPECT_EQ(l->_lineSpacing, 4);
  EXPECT_EQ(l->set_fontScale(-2), -2);
  EXPECT_EQ(l->_fontScale, 2);
  l->set_background(false);
  l->set_backgroundColor(0x123456);
  EXPECT_EQ(l->_backgroundColor, 0x123456);
  // Auto upper case upper-cases at once and keeps it when turned off.
  auto u = label("abc", 40);
  u->set_autoUpperCase(true);
  EXPECT_EQ(u->get_text(), "ABC");
  u->set_autoUpperCase(false);
  EXPECT_EQ(u->get_text(), "ABC");
  // The same alpha lays nothing out; another one reaches every tile.
  auto before = u->_characterTilemap;
  u->setAlpha(1.0);
  EXPECT_EQ(u->_characterTilemap.get(), before.get());
  u->setAlpha(0.25);
  EXPECT_NE(u->_characterTilemap.get(), before.get());
  for (const pd::Tile& t : u->_characterTilemap->tiles()) EXPECT_EQ(t.alpha, 0.25);
  // After destroy setters store without drawing; update finds it pending.
  u->destroy();
  u->set_text("DEF");
  EXPECT_TRUE(u->_pendingTextChange);
  EXPECT_EQ(u->numChildren(), 0);
}

TEST_F(LabelTest, PositionFollowsScaleAndAnchor) {
  auto l = label("A", 40);
  Engine::SCALE = 2;
  l->set_labelX(10);
  EXPECT_EQ(l->x(), 20);
  l->cacheParentAnchor = core::make<com::tessary::utils::PointObject>(16, 4);
  l->set_labelY(3);
  l->updatePosition();
  EXPECT_EQ(l->x(), 4);
  EXPECT_EQ(l->y(), 2);
  Engine::SCALE = 1;
}

TEST_F(LabelTest, OutlineAndShadowPixels) {
  // Red outline around green characters; then a blue shadow.
  auto l = label("A", 40);
  l->set_outline(true);
  l->set_outlineColor(0xFF0000);
  l->set_color(0x00FF00);
  auto img = pd::BitmapData::create(50, 14, true, 0);
  img->draw(*l);
  // The glyph is 7 x 10 at (1, 1); the rim one pixel around it.
  EXPECT_TRUE(graphics_test::near(img->getPixel32(4, 5), 0xFF00FF00)) << graphics_test::hex(img->getPixel32(4, 5));
  EXPECT_TRUE(graphics_test::near(img->getPixel32(0, 5), 0xFFFF0000)) << graphics_test::hex(img->getPixel32(0, 5));
  EXPECT_TRUE(graphics_test::near(img->getPixel32(8, 5), 0xFFFF0000)) << graphics_test::hex(img->getPixel32(8, 5));
  EXPECT_EQ(img->getPixel32(10, 5) >> 24, 0u);
  l->set_shadow(true);
  l->set_shadowColor(0x0000FF);
  auto shadow = pd::BitmapData::create(50, 14, true, 0);
  shadow->draw(*l);
  EXPECT_TRUE(graphics_test::near(shadow->getPixel32(7, 10), 0xFF0000FF)) << graphics_test::hex(shadow->getPixel32(7, 10));
  EXPECT_TRUE(graphics_test::near(shadow->getPixel32(6, 9), 0xFF00FF00));
  EXPECT_EQ(shadow->getPixel32(9, 0) >> 24, 0u);
}

TEST_F(LabelTest, ByNameWithoutAFontTakesTheDefault) {
  core::Dynamic args[] = {core::Dynamic(7)};
  auto l = core::cast<Label>(core::createInstance("com.tessary.graphics.fonts.Label", args));
  ASSERT_TRUE(l);
  EXPECT_EQ(l->_font.get(), BitmapFont::fetch("default").get());
  core::setField(*l, "text", core::Dynamic("hi"), true);
  EXPECT_EQ(l->get_text(), "hi");
}

}  // namespace
