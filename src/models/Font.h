#pragma once
// A font resource: the bitmap font that text drawing uses, loaded from an
// AngelCode description and its glyph image while the font's atlas is
// active. The built-in default font's glyphs stand in for an unloaded font.
// Owns its current bitmap font (shared with the default font's holder).

#include <cstdint>
#include <string>

#include <pugixml.hpp>

#include "graphics/fonts/BitmapFont.h"
#include "models/Resource.h"

namespace com::tessary::models {

class Font : public Resource {
  DD_OBJECT(Font)

 public:
  // The glyphs of the built-in default font once it loaded.
  static core::Ref<graphics::fonts::BitmapFont> defaultFont;
  static void resetStatics();

  // Loads a font of an active atlas at once.
  static core::Ref<Font> create(int32_t ID, int32_t atlasID, std::string name, bool isDefault);
  Font(int32_t ID, int32_t atlasID, std::string name, bool isDefault);

  core::Ref<graphics::fonts::BitmapFont> font;
  double fontScale = 1;
  int32_t letterSpacing = 0;
  bool isDefault;
  bool graphicsLoaded = false;

  // A new bitmap font from the font's files; a missing or malformed file
  // traces "Could not load font: " + path and the next load tries again.
  void loadGraphics() override;
  // Falls back to the default font's glyphs at scale 1.
  void unloadGraphics() override;
  int32_t getHeight() const { return font ? font->getFontHeight() : 0; }
  void setLetterSpacing(double spacing) { letterSpacing = core::truncToInt(spacing); }
  // Whether a "font" element has an "info" child with an "lspace"
  // attribute; without a description, the font's own file is read.
  bool isBitmapFont(const pugi::xml_document* description = nullptr) const;

 private:
  std::string descriptionPath() const;
};

}  // namespace com::tessary::models
