#pragma once
// A bitmap font: a table from character codes to glyphs, each one rectangle
// of the font image with its drawing offsets and advance. Loaded from an
// AngelCode description with its image or from a glyph strip; measures text,
// lays it out as tiles of a tile map and draws it into images. Owns its glyph
// table and its tileset, which refers to the font image; a static store keeps
// fonts by name ("default" is the built-in font).
//
// Texts are byte sequences, one code per byte (bytes from 128 up are the
// negative codes -128..-1); "~x" and four hexadecimal digits is one code of
// any value up to 65535.

#include <cstdint>
#include <string>
#include <string_view>

#include <pugixml.hpp>

#include "core/Maps.h"
#include "graphics/fonts/FontSymbol.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Tilemap.h"
#include "platform/display/Tileset.h"
#include "platform/geom/Point.h"

namespace com::tessary::graphics::fonts {

class BitmapFont : public core::Object {
  DD_OBJECT(BitmapFont)

 public:
  BitmapFont();

  // Code to FontSymbol; null after dispose.
  core::Ref<core::IntMap> _glyphs;
  int32_t _num_letters = 0;
  core::Ref<platform::display::Tileset> _tileset;
  // The characters the font was loaded with; meaningful only once a loader
  // ran (_glyphStringSet), null by name before.
  std::string _glyphString;
  bool _glyphStringSet = false;
  int32_t _maxHeight = 0;
  platform::geom::Point _point;
  bool isDefault = false;
  int32_t lineSpacing = 0;

  static core::Ref<core::StringMap> _storedFonts;
  static const platform::geom::Point ZERO_POINT;

  // Loads a glyph strip: solid blocks on the background colour of the top-left
  // pixel, named in order by letters. Returns this font.
  BitmapFont& loadPixelizer(core::Ref<platform::display::BitmapData> image, const std::string& letters);
  // Loads the glyphs of a parsed AngelCode description over its image.
  // Returns this font; a null image leaves the font empty.
  BitmapFont& loadAngelCode(core::Ref<platform::display::BitmapData> image, const pugi::xml_document& description);
  void reset();
  // Drops the tileset and the glyph table; the font then measures 0 and
  // draws nothing until a loader runs again.
  void dispose();
  // Scans a glyph strip into rectangles (appended to rects) and returns a
  // copy of the image whose background pixels are transparent.
  core::Ref<platform::display::BitmapData> prepareBitmapData(const platform::display::BitmapData& image,
                                                             std::vector<platform::geom::Rectangle>& rects);
  // A zero width or height of the rectangle becomes 1. Without a tileset
  // nothing is registered.
  void setGlyph(int32_t code, platform::geom::Rectangle& rect, int32_t glyphIndex, double xoffset = 0,
                double yoffset = 0, double xadvance = 0);
  // Adds the text's glyph tiles from (x, y); each glyph moves the pen by its
  // advance × scale + letter spacing. extra is not used.
  void render(platform::display::Tilemap& tiles, std::string_view text, double alpha, int32_t x, int32_t y,
              int32_t letterSpacing, double scale, int32_t extra = 0);
  // Draws the text into the image over its content; with useColor the glyph
  // colours are multiplied by the colour's red, green and blue.
  void renderToImg(platform::display::BitmapData& image, std::string_view text, int32_t color, double alpha,
                   int32_t x, int32_t y, int32_t letterSpacing, double scale, int32_t extra = 0,
                   bool useColor = true);
  // The width in pixels: floor(sum of advances × scale + 0.5) plus the letter
  // spacing between each two glyphs drawn.
  int32_t getTextWidth(std::string_view text, double letterSpacing = 0, double scale = 1.0) const;
  int32_t getFontHeight() const { return _maxHeight; }
  int32_t get_numLetters() const { return _num_letters; }
  bool containsCharacter(const std::string& character) const;
  const core::Ref<platform::display::Tileset>& getTileset() const { return _tileset; }
  // The glyph of a code, or null.
  FontSymbol* glyph(int32_t code) const;

  static int32_t toARGB(int32_t rgb, int32_t alpha);
  static void store(const std::string& name, core::Ref<BitmapFont> font);
  static core::Ref<BitmapFont> fetch(const std::string& name);

  // Calls f(code) for each code of the text: one per byte, an escape of six
  // characters as one code.
  template <class F>
  static void forEachCode(std::string_view text, F&& f);
  static int32_t escapeCode(std::string_view text, size_t at);

 private:
  // The tile map renderToImg lays texts out on, kept so that its tile list
  // keeps its storage from one text to the next.
  core::Ref<platform::display::Tilemap> _imageTiles;
};

template <class F>
void BitmapFont::forEachCode(std::string_view text, F&& f) {
  const size_t n = text.size();
  for (size_t i = 0; i < n; ++i) {
    int32_t code = static_cast<signed char>(text[i]);
    if (code == '~' && i + 1 < n && text[i + 1] == 'x') {
      code = escapeCode(text, i + 2);
      i += 5;
    }
    f(code);
  }
}

}  // namespace com::tessary::graphics::fonts
