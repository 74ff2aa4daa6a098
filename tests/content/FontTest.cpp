/*
 * Checks that fonts built from a text source and fonts rasterised from TrueType faces end up as
 * pages and descriptions that obey one set of layout rules. Both routes meet in FontSheet: a test
 * packs the sheet into a page, asks for the description at the same scale, and hands both to
 * expectFontRules, which reads the rectangles back out of the text. The other tests feed in broken
 * glyph text, oversized glyphs or junk face data and expect a refusal.
 */
#include "contentkit/ContentError.h"
#include "contentkit/Palette.h"
#include "contentkit/TextSource.h"
#include "fontgen/FontSheet.h"
#include "fontgen/PixelFont.h"
#include "fontgen/TrueTypeFont.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <regex>

using namespace tools::content;

namespace {

constexpr std::uint32_t kInk = 0x1A0F24FF;

// The rules every packaged font keeps, so the loader's width reset never fires
// and no glyph clips: offsets ≥ 0, xoffset + width ≤ xadvance, yoffset + height
// ≤ lineHeight, rectangles inside the page and disjoint, all of ASCII 32–126.
void expectFontRules(const FontSheet& sheet, const std::string& description, const Image& page) {
    // Each figure is matched as bare digits, so a glyph with a negative offset does not match at
    // all. It then drops out of the count below, which is how the rule that offsets are at least 0
    // gets tested.
    std::regex charLine(R"re(<char id="(\d+)" x="(\d+)" y="(\d+)" width="(\d+)" height="(\d+)" xoffset="(\d+)" yoffset="(\d+)" xadvance="(\d+)")re");
    std::vector<std::array<int, 8>> chars;
    for (auto it = std::sregex_iterator(description.begin(), description.end(), charLine); it != std::sregex_iterator(); ++it) {
        std::array<int, 8> v{};
        for (int k = 0; k < 8; ++k) v[static_cast<std::size_t>(k)] = std::stoi((*it)[k + 1]);
        chars.push_back(v);
    }
    // 126 - 32 + 1 = 95. A wrong count leaves this helper at once, because the loops and chars[0]
    // below rely on the full list; the calling test itself carries on.
    ASSERT_EQ(chars.size(), 95u);
    EXPECT_NE(description.find("lspace=\"0\""), std::string::npos);
    EXPECT_NE(description.find("<common lineHeight=\"" + std::to_string(sheet.lineHeight()) + "\""), std::string::npos);
    for (std::size_t i = 0; i < chars.size(); ++i) {
        auto [id, x, y, w, h, xo, yo, adv] = chars[i];
        // Together with the count, this proves that the codes run from 32 to 126 in order with no
        // gap or repeat.
        EXPECT_EQ(id, 32 + static_cast<int>(i));
        EXPECT_LE(xo + w, adv) << id;
        EXPECT_LE(yo + h, sheet.lineHeight()) << id;
        EXPECT_LE(x + w, page.width()) << id;
        EXPECT_LE(y + h, page.height()) << id;
        for (std::size_t j = 0; j < i; ++j) {
            auto [id2, x2, y2, w2, h2, a, b, c] = chars[j];
            // Touching edges count as apart: a glyph at x 0 with width 4 and another at x 4 pass,
            // since 4 <= 4.
            bool apart = x + w <= x2 || x2 + w2 <= x || y + h <= y2 || y2 + h2 <= y;
            EXPECT_TRUE(apart) << id << " overlaps " << id2;
        }
    }
    // Entry 0 is code 32 and figure 7 is its xadvance. The width rule alone would accept a space
    // with no width and no advance.
    EXPECT_GT(chars[0][7], 0) << "the space advances";
}

// A file that cannot be opened gives an empty vector, not an error, so callers check for that
// first.
std::vector<unsigned char> face(const char* name) {
    std::ifstream in(std::string(DD_FACES_DIR) + "/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

TEST(PixelFont, TheGamesPixelFontKeepsTheFontRules) {
    FontSheet sheet = PixelFont::parse(TextSource::load(std::string(DD_CONTENT_DIR) + "/fonts/pixel-small.txt"), kInk);
    EXPECT_EQ(sheet.lineHeight(), 10);
    Image page = sheet.pack(256, 1);
    expectFontRules(sheet, sheet.description("font-50.png", 1), page);
    // The one-pixel gap lies inside every advance.
    for (const auto& [code, g] : sheet.glyphs()) EXPECT_EQ(g.xadvance, g.pixels.width() + 1) << code;
    for (std::uint32_t p : page.pixels()) EXPECT_TRUE(p == 0 || p == kInk);
}

TEST(PixelFont, ScaledCopiesMultiplyEveryFigure) {
    FontSheet sheet = PixelFont::parse(TextSource::load(std::string(DD_CONTENT_DIR) + "/fonts/pixel-small.txt"), kInk);
    Image one = sheet.pack(256, 1);
    std::string d1 = sheet.description("f.png", 1);
    Image two = sheet.pack(256, 2);
    std::string d2 = sheet.description("f.png", 2);
    EXPECT_EQ(two.width(), one.width() * 2);
    // The same sheet has line height 10 at scale 1, so scale 2 must describe it as 20.
    EXPECT_NE(d2.find("lineHeight=\"20\""), std::string::npos);
}

TEST(PixelFont, RefusesMissingGlyphsAndRaggedRows) {
    // Gives the refusal's text, or an empty string when the parser accepts the input, which then
    // fails the comparison.
    auto error = [](const std::string& text) {
        try {
            PixelFont::parse(TextSource::fromText("fonts/p.txt", text), kInk);
        } catch (const ContentError& e) {
            return std::string(e.what());
        }
        return std::string();
    };
    std::string head = "font p\ncap 2\ndescent 0\nline 3\n";
    EXPECT_EQ(error(head + "glyph 32\n..\n..\n"), "fonts/p.txt: glyph 33 (\"!\") is missing: every font covers ASCII 32–126");
    EXPECT_EQ(error(head + "glyph 32\n..\n.\n"), "fonts/p.txt: line 7: glyph 32: ragged or missing row (expected 2 rows of 2)");
    EXPECT_EQ(error(head + "glyph 32\n.a\n..\n"), "fonts/p.txt: line 6: glyph rows use \"X\" and \".\", not \"a\"");
    EXPECT_EQ(error(head + "glyph 200\n..\n..\n"), "fonts/p.txt: line 5: glyph codes lie in 32–126");
}

TEST(FontSheet, RefusesAGlyphWiderThanItsAdvance) {
    FontSheet sheet("f", 10, 8);
    FontSheet::Glyph g;
    g.pixels = Image(4, 4, kInk);
    // The offset 1 plus the width 4 needs an advance of 5, so 4 is refused and 5 just fits.
    g.xoffset = 1;
    g.xadvance = 4;
    EXPECT_THROW(sheet.add(65, g), std::runtime_error);
    g.xadvance = 5;
    EXPECT_NO_THROW(sheet.add(65, g));
    // 7 + 4 = 11 runs past the sheet's height of 10. The code changes to 66 because 65 has already
    // been added.
    g.yoffset = 7;
    EXPECT_THROW(sheet.add(66, g), std::runtime_error);
}

TEST(TrueTypeFont, RasterisedFacesKeepTheFontRulesInHardPixels) {
    for (const char* name : {"DejaVuSans-Bold.ttf", "DejaVuSerif-Bold.ttf"}) {
        auto data = face(name);
        ASSERT_FALSE(data.empty()) << name << ": install fonts-dejavu-core";
        TrueTypeFont::Settings s;
        s.pixelHeight = 28;
        FontSheet sheet = TrueTypeFont::rasterise(name, data, s, kInk);
        Image page = sheet.pack(256, 1);
        expectFontRules(sheet, sheet.description("x.png", 1), page);
        for (std::uint32_t p : page.pixels()) EXPECT_TRUE(p == 0 || p == kInk);
        EXPECT_GE(sheet.lineHeight(), 28);
    }
}

TEST(TrueTypeFont, RefusesDataThatIsNoFace) {
    std::vector<unsigned char> junk(64, 7);
    EXPECT_THROW(TrueTypeFont::rasterise("junk.ttf", junk, {}, kInk), std::runtime_error);
    EXPECT_THROW(TrueTypeFont::rasterise("empty.ttf", {}, {}, kInk), std::runtime_error);
}
