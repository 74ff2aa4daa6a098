/*
 * Builds bitmap fonts from an image and draws and measures text with them. A loader first resets
 * the font, then finds glyph rectangles, either by scanning the image or from an XML description,
 * and setGlyph puts each one in the tileset and its metrics in a map from character code to
 * FontSymbol. Drawing and measuring walk a text code by code and look each code up in that map, so
 * both skip the same unknown characters. renderToImg places tiles through render and then draws
 * them into an image. After dispose the font draws nothing until it is loaded again.
 */
#include "graphics/fonts/BitmapFont.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/ClassBuilder.h"
#include "core/Reflect.h"
#include "core/ValueRef.h"
#include "platform/geom/ColorTransform.h"

namespace com::tessary::graphics::fonts {

DD_DEFINE_CLASS(FontSymbol, "com.tessary.graphics.fonts.FontSymbol")
DD_DEFINE_CLASS(BitmapFont, "com.tessary.graphics.fonts.BitmapFont")

namespace pd = platform::display;
namespace pg = platform::geom;

core::Ref<core::StringMap> BitmapFont::_storedFonts = core::make<core::StringMap>();
const pg::Point BitmapFont::ZERO_POINT(0, 0);

void FontSymbol::registerClass() {
  core::ClassBuilder<FontSymbol>(staticClass())
      .ctor<>()
      .field("xoffset", &FontSymbol::xoffset)
      .field("yoffset", &FontSymbol::yoffset)
      .field("xadvance", &FontSymbol::xadvance)
      .field("tileID", &FontSymbol::tileID);
}

void BitmapFont::registerClass() {
  core::ClassBuilder<BitmapFont>(staticClass())
      .ctor<>()
      .field("_glyphs", &BitmapFont::_glyphs)
      .field("_num_letters", &BitmapFont::_num_letters)
      .field("_tileset", &BitmapFont::_tileset)
      .computed(
          "_glyphString",
          [](const BitmapFont& f) { return f._glyphStringSet ? core::Dynamic(f._glyphString) : core::Dynamic(); },
          [](BitmapFont& f, const core::Dynamic& v) {
            // Null and empty text are kept apart: after null is assigned, containsCharacter
            // answers false for everything, even for an empty string, which it would otherwise
            // find.
            f._glyphStringSet = !v.isNull();
            f._glyphString = v.isNull() ? std::string() : v.toString();
          })
      .field("_maxHeight", &BitmapFont::_maxHeight)
      .valueField("_point", &BitmapFont::_point)
      .field("isDefault", &BitmapFont::isDefault)
      .field("lineSpacing", &BitmapFont::lineSpacing)
      .computed("numLetters", &BitmapFont::get_numLetters)
      .dynamicMethod("loadPixelizer",
                     [](BitmapFont& f, core::Args a) {
                       f.loadPixelizer(core::arg(a, 0).asRef<pd::BitmapData>(), core::arg(a, 1).toString());
                       return core::Dynamic(&f);
                     })
      .dynamicMethod("loadAngelCode",
                     [](BitmapFont& f, core::Args a) {
                       // By name the description is the document's text.
                       pugi::xml_document description;
                       // With a non-string the document stays empty, so the font gets a tileset
                       // but no glyphs, and lineSpacing keeps its earlier value.
                       const core::Dynamic& text = core::arg(a, 1);
                       if (text.isString()) description.load_string(text.asString().c_str());
                       f.loadAngelCode(core::arg(a, 0).asRef<pd::BitmapData>(), description);
                       return core::Dynamic(&f);
                     })
      .method("reset", &BitmapFont::reset)
      .method("dispose", &BitmapFont::dispose)
      .dynamicMethod("prepareBitmapData",
                     [](BitmapFont& f, core::Args a) {
                       // By name the rectangles are appended to the list given, if any.
                       auto* image = core::arg(a, 0).as<pd::BitmapData>();
                       if (!image) return core::Dynamic();
                       std::vector<pg::Rectangle> rects;
                       core::Dynamic copy(f.prepareBitmapData(*image, rects));
                       if (auto* list = core::arg(a, 1).as<core::Array>())
                         for (const pg::Rectangle& r : rects) list->push(core::wrapValue(r));
                       return copy;
                     })
      .dynamicMethod("setGlyph",
                     [](BitmapFont& f, core::Args a) {
                       // A rectangle by name is a rectangle, whose empty sides the
                       // registration widens in place, or any object with x, y,
                       // width and height.
                       const core::Dynamic& r = core::arg(a, 1);
                       pg::Rectangle copy(core::getField(r, "x").toFloat(), core::getField(r, "y").toFloat(),
                                          core::getField(r, "width").toFloat(), core::getField(r, "height").toFloat());
                       // When the argument holds a real rectangle, setGlyph works on that one and
                       // the caller sees its sides change; for other objects it works on the local
                       // copy, which is then dropped.
                       pg::Rectangle* own = core::valueIn<pg::Rectangle>(r);
                       f.setGlyph(core::arg(a, 0).toInt(), own ? *own : copy, core::arg(a, 2).toInt(),
                                  core::arg(a, 3).toFloat(), core::arg(a, 4).toFloat(), core::arg(a, 5).toFloat());
                       return core::Dynamic();
                     })
      .dynamicMethod("render",
                     [](BitmapFont& f, core::Args a) {
                       if (auto* tiles = core::arg(a, 0).as<pd::Tilemap>())
                         f.render(*tiles, core::arg(a, 1).toString(), core::arg(a, 2).toFloat(), core::arg(a, 3).toInt(),
                                  core::arg(a, 4).toInt(), core::arg(a, 5).toInt(), core::arg(a, 6).toFloat(),
                                  core::arg(a, 7).toInt());
                       return core::Dynamic();
                     })
      .dynamicMethod("renderToImg",
                     [](BitmapFont& f, core::Args a) {
                       // With fewer than ten arguments useColor counts as true, so the text is
                       // tinted.
                       if (auto* image = core::arg(a, 0).as<pd::BitmapData>())
                         f.renderToImg(*image, core::arg(a, 1).toString(), core::arg(a, 2).toInt(),
                                       core::arg(a, 3).toFloat(), core::arg(a, 4).toInt(), core::arg(a, 5).toInt(),
                                       core::arg(a, 6).toInt(), core::arg(a, 7).toFloat(), core::arg(a, 8).toInt(),
                                       a.size() > 9 ? core::arg(a, 9).toBool() : true);
                       return core::Dynamic();
                     })
      .dynamicMethod("getTextWidth",
                     [](BitmapFont& f, core::Args a) {
                       return core::Dynamic(f.getTextWidth(core::arg(a, 0).toString(),
                                                           a.size() > 1 ? core::arg(a, 1).toFloat() : 0.0,
                                                           a.size() > 2 ? core::arg(a, 2).toFloat() : 1.0));
                     })
      .method("getFontHeight", &BitmapFont::getFontHeight)
      .method("get_numLetters", &BitmapFont::get_numLetters)
      .method("containsCharacter", &BitmapFont::containsCharacter)
      .method("getTileset", &BitmapFont::getTileset)
      .staticMethod("toARGB", &BitmapFont::toARGB)
      .staticField("_storedFonts", &_storedFonts, true)
      // A constant: each read is a point of its own at (0, 0).
      .staticValue("ZERO_POINT", [] { return core::wrapValue(ZERO_POINT); })
      .staticMethod("store", &BitmapFont::store)
      .staticMethod("fetch", &BitmapFont::fetch);
}

namespace {
// The standard integer reader: "0x" hexadecimal, else signed decimal after
// blanks; leading digits count ("12.5" is 12); no digits or no attribute is 0.
int32_t number(const pugi::xml_node& element, const char* name) {
  pugi::xml_attribute a = element.attribute(name);
  if (!a) return 0;
  core::Dynamic v = core::parseInt(a.value());
  return v.isNull() ? 0 : v.toInt();
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The character of a code in the glyph string: one byte for 0..255 and for
// the negative codes of bytes 128..255, UTF-8 above 255.
void appendCode(std::string& s, int32_t code) {
  // The ranges must not overlap, since code 233 has to stay the single byte 0xE9 and not become
  // two UTF-8 bytes. Above 255 the bits are split in groups of six: 0x20AC gives 0xE2 0x82 0xAC.
  // Codes below -128 or from 0x110000 up append nothing.
  if (code >= -128 && code <= 255) {
    s.push_back(static_cast<char>(code));
  } else if (code > 255 && code < 0x800) {
    s.push_back(static_cast<char>(0xC0 | (code >> 6)));
    s.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else if (code >= 0x800 && code < 0x10000) {
    s.push_back(static_cast<char>(0xE0 | (code >> 12)));
    s.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    s.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else if (code >= 0x10000 && code < 0x110000) {
    s.push_back(static_cast<char>(0xF0 | (code >> 18)));
    s.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
    s.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    s.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  }
}
}  // namespace

// The position is that of the first digit. "00e9" gives 233 and "4G" gives 4. No digit at all
// gives 0, which can't be told from a written zero, and the number of digits read is not reported.
int32_t BitmapFont::escapeCode(std::string_view text, size_t at) {
  // Up to four hexadecimal digits; reading stops at the first other character.
  int32_t v = 0;
  for (size_t k = at; k < at + 4 && k < text.size(); ++k) {
    const int d = hexDigit(text[k]);
    if (d < 0) break;
    v = v * 16 + d;
  }
  return v;
}

BitmapFont::BitmapFont() : _glyphs(core::make<core::IntMap>()) {}

// A new map is made instead of emptying the old one, because dispose may have left none.
// lineSpacing and isDefault are not touched, so they carry over from one load to the next.
void BitmapFont::reset() {
  _tileset = nullptr;
  _num_letters = 0;
  _maxHeight = 0;
  _glyphs = core::make<core::IntMap>();
  _glyphString.clear();
  _glyphStringSet = true;
}

// The missing map is what marks a disposed font: glyph, setGlyph, render, renderToImg and
// getTextWidth test for it before doing anything. The glyph string and _maxHeight stay until
// reset.
void BitmapFont::dispose() {
  _tileset = nullptr;
  _glyphs = nullptr;
  _num_letters = 0;
}

// The pointer is borrowed from the map, so it must not be kept across a reset, a dispose or a new
// glyph for the same code.
FontSymbol* BitmapFont::glyph(int32_t code) const {
  if (!_glyphs) return nullptr;
  const core::Dynamic* v = _glyphs->table().find(code);
  return v ? v->as<FontSymbol>() : nullptr;
}

// The tileset must exist before this call. glyphIndex has to be the place of the rectangle in the
// tileset, because render uses it as the tile id; both loaders start a new tileset and count from
// 0 in calling order. A code registered twice keeps the later symbol, while the earlier rectangle
// stays in the tileset so that the indexes after it don't shift.
void BitmapFont::setGlyph(int32_t code, pg::Rectangle& rect, int32_t glyphIndex, double xoffset, double yoffset,
                          double xadvance) {
  if (!_tileset || !_glyphs) return;
  // Widened before addRect, so the tileset never receives an empty rectangle from here, and
  // written back into the caller's object.
  if (rect.width == 0) rect.width = 1;
  if (rect.height == 0) rect.height = 1;
  _tileset->addRect(rect);
  auto symbol = core::make<FontSymbol>();
  symbol->tileID = glyphIndex;
  symbol->xoffset = core::truncToInt(xoffset);
  symbol->yoffset = core::truncToInt(yoffset);
  symbol->xadvance = core::truncToInt(xadvance);
  _glyphs->set(code, core::Dynamic(symbol));
  // Counts registrations, not distinct codes: two glyphs under code 0 add 2.
  ++_num_letters;
  // The lowest edge a glyph reaches below the top of the line: 12 pixels high with a yoffset of 3
  // needs 15. _maxHeight only grows until the next reset.
  const double height = std::floor(rect.height) + yoffset;
  if (height > _maxHeight) _maxHeight = core::truncToInt(height);
}

// Finds glyphs in reading order, row by row, and this order decides which letter each block gets.
// A block's width is measured along its top row and its height down its left column only, so the
// blocks must be solid along those two edges and separated by background. The result is a copy,
// and the image given is not changed.
core::Ref<pd::BitmapData> BitmapFont::prepareBitmapData(const pd::BitmapData& image, std::vector<pg::Rectangle>& rects) {
  const int w = image.width(), h = image.height();
  // The top left pixel defines the background, so no glyph may cover it.
  const uint32_t background = image.getPixel(0, 0);
  auto isGlyph = [&](int x, int y) { return image.getPixel(x, y) != background; };
  int y = 0;
  while (y < h) {
    int bandHeight = 0;
    int x = 0;
    while (x < w) {
      if (!isGlyph(x, y)) {
        ++x;
        continue;
      }
      int gw = 0;
      while (x + gw < w && isGlyph(x + gw, y)) ++gw;
      int gh = 0;
      while (y + gh < h && isGlyph(x, y + gh)) ++gh;
      rects.emplace_back(x, y, gw, gh);
      bandHeight = std::max(bandHeight, gh);
      _maxHeight = std::max(_maxHeight, gh);
      // Skips the block and the one pixel that ended it. A block 5 wide and 7 high at (1, 1)
      // resumes the scan at x = 7, and the next band starts at y = 9 if no block in this one is
      // higher.
      x += gw + 1;
    }
    // A row without glyphs has band height 0 and moves the scan by one row. Otherwise the whole
    // band is jumped, so lower rows of the same blocks are not found again as new ones.
    y += bandHeight + 1;
  }
  // Only pixels of exactly the corner's ARGB become transparent.
  core::Ref<pd::BitmapData> out = image.clone();
  const uint32_t corner = image.getPixel32(0, 0);
  for (uint32_t& p : out->mutableData())
    if (p == corner) p = 0;
  return out;
}

BitmapFont& BitmapFont::loadPixelizer(core::Ref<pd::BitmapData> image, const std::string& letters) {
  reset();
  _glyphString = letters;
  // The letters are stored before this test, so with an unusable image containsCharacter still
  // finds them although no glyph exists.
  if (!image || image->disposed() || !image->readable() || image->width() < 1 || image->height() < 1) return *this;
  std::vector<pg::Rectangle> rects;
  core::Ref<pd::BitmapData> prepared = prepareBitmapData(*image, rects);
  _tileset = core::make<pd::Tileset>(std::move(prepared));
  // Surplus blocks register under code 0; surplus letters get no glyph.
  for (size_t i = 0; i < rects.size(); ++i) {
    // Letters are single bytes taken as signed: 0xE9 registers under -23, and a multi-byte UTF-8
    // character uses up one block per byte. With letters "AB" and three blocks the codes are 65,
    // 66 and 0.
    const int32_t code = i < letters.size() ? static_cast<signed char>(letters[i]) : 0;
    setGlyph(code, rects[i], static_cast<int32_t>(i), 0, 0, std::floor(rects[i].width));
  }
  return *this;
}

// Works in two passes: all char elements are read first, because the margin depends on every
// rectangle, and only then are the tileset made and the glyphs registered. Later elements win, so
// with several chars elements the last one is used.
BitmapFont& BitmapFont::loadAngelCode(core::Ref<pd::BitmapData> image, const pugi::xml_document& description) {
  reset();
  if (!image) return *this;
  pugi::xml_node chars;
  for (pugi::xml_node font = description.first_child(); font; font = font.next_sibling()) {
    if (font.type() != pugi::node_element || std::strcmp(font.name(), "font") != 0) continue;
    for (pugi::xml_node child = font.first_child(); child; child = child.next_sibling()) {
      if (child.type() != pugi::node_element) continue;
      if (std::strcmp(child.name(), "common") == 0) lineSpacing = number(child, "lineHeight");
      if (std::strcmp(child.name(), "chars") == 0) chars = child;
    }
  }
  struct Char {
    int32_t code;
    pg::Rectangle rect;
    double xoffset, yoffset, advance;
  };
  std::vector<Char> glyphs;
  if (chars)
    for (pugi::xml_node c = chars.first_child(); c; c = c.next_sibling()) {
      if (c.type() != pugi::node_element || std::strcmp(c.name(), "char") != 0) continue;
      glyphs.push_back({number(c, "id"),
                        pg::Rectangle(number(c, "x"), number(c, "y"), number(c, "width"), number(c, "height")),
                        static_cast<double>(number(c, "xoffset")), static_cast<double>(number(c, "yoffset")),
                        static_cast<double>(number(c, "xadvance"))});
    }
  // Glyph rectangles reaching outside the image read a transparent margin
  // instead of the image's edge: the tileset then holds a copy of the image
  // with that margin, and the rectangles are moved into the copy. Rectangles
  // are clipped to the largest image the display kit can hold.
  const double limit = 16384;
  // The bounds start as the image itself and can only grow. For a 64 x 64 image and a glyph at x =
  // -2, minX becomes -2, the copy is 66 wide, the image lands at x = 2 and that glyph moves to x =
  // 0.
  double minX = 0, minY = 0, maxX = image->width(), maxY = image->height();
  for (Char& g : glyphs) {
    pg::Rectangle& r = g.rect;
    r.x = std::clamp(r.x, -limit, limit);
    r.y = std::clamp(r.y, -limit, limit);
    r.width = std::clamp(r.width, 0.0, limit);
    r.height = std::clamp(r.height, 0.0, limit);
    minX = std::min(minX, r.x), minY = std::min(minY, r.y);
    // An empty side counts as 1 here because setGlyph will widen it to 1, and that pixel needs
    // room too.
    maxX = std::max(maxX, r.x + std::max(1.0, r.width)), maxY = std::max(maxY, r.y + std::max(1.0, r.height));
  }
  core::Ref<pd::BitmapData> sheet = image;
  if (minX < 0 || minY < 0 || maxX > image->width() || maxY > image->height()) {
    const double w = std::min(maxX - minX, limit), h = std::min(maxY - minY, limit);
    const double sx = -minX, sy = -minY;
    // If the shifted image would pass the limit, the original sheet is used and the rectangles
    // stay unmoved; moving them without the copy would make every glyph read the wrong pixels.
    if (sx + image->width() <= limit && sy + image->height() <= limit) {
      sheet = pd::BitmapData::create(static_cast<int>(w), static_cast<int>(h), true, 0);
      sheet->copyPixels(*image, image->rect(), pg::Point(sx, sy));
      for (Char& g : glyphs) g.rect.offset(sx, sy);
    }
  }
  _tileset = core::make<pd::Tileset>(std::move(sheet));
  int32_t n = 0;
  for (Char& g : glyphs) {
    appendCode(_glyphString, g.code);
    double advance = g.advance, xoffset = g.xoffset;
    // A glyph wider than its advance would run into the next one, so its width becomes the advance
    // and its offset is dropped: width 10, xadvance 8 and xoffset -1 give advance 10 and offset 0.
    if (g.rect.width > advance) {
      advance = std::floor(g.rect.width);
      xoffset = 0;
    }
    // Blanks get a yoffset of 1, so a large offset in the description can't raise _maxHeight for a
    // character with nothing to show.
    const bool blank = g.code == 32 || g.code == 0;
    setGlyph(g.code, g.rect, n, xoffset, blank ? 1 : g.yoffset, advance);
    ++n;
  }
  return *this;
}

// Appends to the tilemap without clearing it, so several texts can share one. Tile ids refer to
// this font's tileset, which the tilemap must have when it is drawn. _point is the pen and is left
// after the last glyph.
void BitmapFont::render(pd::Tilemap& tiles, std::string_view text, double alpha, int32_t x, int32_t y,
                        int32_t letterSpacing, double scale, int32_t) {
  _point.setTo(x, y);
  if (!_glyphs || !_tileset) return;
  forEachCode(text, [&](int32_t code) {
    const FontSymbol* s = glyph(code);
    // An unknown code takes no room at all, whereas a space with a glyph moves the pen but adds no
    // tile.
    if (!s) return;
    if (code != 32) {
      pd::Tile tile;
      tile.id = s->tileID;
      tile.x = _point.x + s->xoffset * scale;
      tile.y = _point.y + s->yoffset * scale;
      tile.scaleX = tile.scaleY = scale;
      tile.alpha = alpha;
      tiles.addTile(tile);
    }
    // Only the advance is scaled: xadvance 8 at scale 2 with letterSpacing 1 moves the pen by 17.
    _point.x += s->xadvance * scale + letterSpacing;
  });
}

void BitmapFont::renderToImg(pd::BitmapData& image, std::string_view text, int32_t color, double alpha, int32_t x,
                             int32_t y, int32_t letterSpacing, double scale, int32_t extra, bool useColor) {
  if (!_glyphs || !_tileset || image.disposed()) return;
  // Made on the first call and used again for later ones; its size and tileset are set anew each
  // time, since the target image can differ.
  if (!_imageTiles) _imageTiles = core::make<pd::Tilemap>(0, 0, nullptr, true);
  pd::Tilemap& tiles = *_imageTiles;
  tiles.setWidth(image.width());
  tiles.setHeight(image.height());
  tiles.setTileset(_tileset);
  tiles.reserveTiles(text.size());  // a tile per character at most
  render(tiles, text, alpha, x, y, letterSpacing, scale, extra);
  if (tiles.numTiles() > 0) {
    if (useColor) {
      // The tint multiplies, so white glyph pixels take the colour exactly and black ones stay
      // black. 0xFF8000 gives the factors 1, about 0.5 and 0. The alpha factor is 1 because the
      // tiles already carry alpha.
      const pg::ColorTransform tint(((color >> 16) & 255) / 255.0, ((color >> 8) & 255) / 255.0,
                                    (color & 255) / 255.0, 1);
      image.draw(tiles, nullptr, &tint);
    } else {
      image.draw(tiles);
    }
  }
  // Nothing of this text stays behind: the tiles go, the tileset is let go.
  tiles.removeTiles();
  tiles.setTileset(nullptr);
}

int32_t BitmapFont::getTextWidth(std::string_view text, double letterSpacing, double scale) const {
  if (!_glyphs) return 0;
  double sum = 0;
  int32_t drawn = 0;
  forEachCode(text, [&](int32_t code) {
    if (const FontSymbol* s = glyph(code)) {
      sum += s->xadvance;
      ++drawn;
    }
  });
  // The scaled sum is rounded half up before the spacing is added. Advances 8 and 7 at scale 1.5
  // make 22.5, so 23, and a letterSpacing of 2 gives 25.
  const int32_t width = core::truncToInt(std::floor(sum * scale + 0.5));
  // The spacing falls between the glyphs drawn, as render places them.
  return core::truncToInt(letterSpacing * std::max(0, drawn - 1) + width);
}

// A search for bytes, so a longer argument must occur in the glyph string as one run, in the same
// order.
bool BitmapFont::containsCharacter(const std::string& character) const {
  return _glyphStringSet && _glyphString.find(character) != std::string::npos;
}

int32_t BitmapFont::toARGB(int32_t rgb, int32_t alpha) {
  // Unsigned arithmetic keeps the shift defined for alpha 128 and above. The parts are added, not
  // combined bitwise, so rgb must have an empty top byte: 0x00FF00 with alpha 128 gives
  // 0x8000FF00.
  return static_cast<int32_t>(static_cast<uint32_t>(rgb) + (static_cast<uint32_t>(alpha) << 24));
}

// The store shares ownership, so a font stays alive at least until another is stored under its
// name, and changes to it show in every later fetch.
void BitmapFont::store(const std::string& name, core::Ref<BitmapFont> font) {
  _storedFonts->set(name, core::Dynamic(font));
}

core::Ref<BitmapFont> BitmapFont::fetch(const std::string& name) { return _storedFonts->get(name).asRef<BitmapFont>(); }

}  // namespace com::tessary::graphics::fonts
