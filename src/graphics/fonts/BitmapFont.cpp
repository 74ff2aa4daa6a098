#include "graphics/fonts/BitmapFont.h"

#include <cmath>
#include <cstring>

#include "core/ClassBuilder.h"

namespace com::tessary::graphics::fonts {

DD_DEFINE_CLASS(FontSymbol, "com.tessary.graphics.fonts.FontSymbol")
DD_DEFINE_CLASS(BitmapFont, "com.tessary.graphics.fonts.BitmapFont")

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
      .field("_glyphString", &BitmapFont::_glyphString)
      .field("_maxHeight", &BitmapFont::_maxHeight)
      .field("isDefault", &BitmapFont::isDefault)
      .field("lineSpacing", &BitmapFont::lineSpacing)
      .computed("numLetters", &BitmapFont::get_numLetters)
      .method("getFontHeight", &BitmapFont::getFontHeight)
      .method("get_numLetters", &BitmapFont::get_numLetters)
      .method("reset", &BitmapFont::reset);
}

namespace {
// The standard integer reader: "0x" hexadecimal, else signed decimal after
// blanks; leading digits count; no digits (or no attribute) is 0.
int32_t number(const pugi::xml_node& element, const char* name) {
  pugi::xml_attribute a = element.attribute(name);
  if (!a) return 0;
  core::Dynamic v = core::parseInt(a.value());
  return v.isNull() ? 0 : v.toInt();
}
}  // namespace

BitmapFont::BitmapFont() : _glyphs(core::make<core::IntMap>()) {}

void BitmapFont::reset() {
  _tileset = nullptr;
  _num_letters = 0;
  _maxHeight = 0;
  _glyphs = core::make<core::IntMap>();
  _glyphString.clear();
}

void BitmapFont::setGlyph(int32_t code, platform::geom::Rectangle& rect, int32_t glyphIndex, double xoffset,
                          double yoffset, double xadvance) {
  if (rect.width == 0) rect.width = 1;
  if (rect.height == 0) rect.height = 1;
  if (_tileset) _tileset->addRect(rect);
  auto symbol = core::make<FontSymbol>();
  symbol->tileID = glyphIndex;
  symbol->xoffset = core::truncToInt(xoffset);
  symbol->yoffset = core::truncToInt(yoffset);
  symbol->xadvance = core::truncToInt(xadvance);
  _glyphs->set(code, core::Dynamic(symbol));
  ++_num_letters;
  const double height = std::floor(rect.height) + yoffset;
  if (height > _maxHeight) _maxHeight = core::truncToInt(height);
}

BitmapFont& BitmapFont::loadAngelCode(core::Ref<platform::display::BitmapData> image,
                                      const pugi::xml_document& description) {
  reset();
  if (!image) return *this;
  _glyphString.clear();
  _tileset = core::make<platform::display::Tileset>(std::move(image));
  pugi::xml_node chars;
  for (pugi::xml_node font = description.first_child(); font; font = font.next_sibling()) {
    if (font.type() != pugi::node_element || std::strcmp(font.name(), "font") != 0) continue;
    for (pugi::xml_node child = font.first_child(); child; child = child.next_sibling()) {
      if (child.type() != pugi::node_element) continue;
      if (std::strcmp(child.name(), "common") == 0) lineSpacing = number(child, "lineHeight");
      if (std::strcmp(child.name(), "chars") == 0) chars = child;
    }
  }
  if (!chars) return *this;
  int32_t n = 0;
  for (pugi::xml_node c = chars.first_child(); c; c = c.next_sibling()) {
    if (c.type() != pugi::node_element || std::strcmp(c.name(), "char") != 0) continue;
    platform::geom::Rectangle rect(number(c, "x"), number(c, "y"), number(c, "width"), number(c, "height"));
    double xoffset = number(c, "xoffset");
    const double yoffset = number(c, "yoffset");
    const int32_t code = number(c, "id");
    double advance = number(c, "xadvance");
    const char ch = static_cast<char>(code);
    _glyphString.push_back(ch);
    if (rect.width > advance) {
      advance = std::floor(rect.width);
      xoffset = 0;
    }
    setGlyph(code, rect, n, xoffset, ch == ' ' || ch == '\0' ? 1 : yoffset, advance);
    ++n;
  }
  return *this;
}

}  // namespace com::tessary::graphics::fonts
