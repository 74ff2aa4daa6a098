/*
 * Turns a font's description and glyph image into a bitmap font, and swaps in the shared default
 * glyphs on unload. create loads at once when the atlas is active; after that, graphicsLoaded
 * guards loadGraphics and unloadGraphics, so repeating either one does nothing. The font flagged
 * isDefault also fills the static defaultFont, which other fonts pick up only at the moment they
 * unload.
 */
#include "models/Font.h"

#include <cstring>

#include "core/ClassBuilder.h"
#include "core/Trace.h"
#include "engine/Engine.h"
#include "platform/assets/Assets.h"

namespace com::tessary::models {

DD_DEFINE_CLASS(Font, "com.tessary.models.Font")

core::Ref<graphics::fonts::BitmapFont> Font::defaultFont;

void Font::registerClass() {
  core::ClassBuilder<Font>(staticClass())
      .parent<Resource>()
      .field("font", &Font::font)
      .field("fontScale", &Font::fontScale)
      .field("letterSpacing", &Font::letterSpacing)
      .field("isDefault", &Font::isDefault)
      .field("graphicsLoaded", &Font::graphicsLoaded)
      .method("getHeight", &Font::getHeight)
      .method("setLetterSpacing", &Font::setLetterSpacing)
      // By name the description is the document's text, as for the bitmap
      // font's loadAngelCode; without a text, the font's own file.
      .dynamicMethod("isBitmapFont",
                     [](Font& f, core::Args a) {
                       const core::Dynamic& text = core::arg(a, 0);
                       if (!text.isString()) return core::Dynamic(f.isBitmapFont());
                       pugi::xml_document description;
                       description.load_string(text.asString().c_str());
                       return core::Dynamic(f.isBitmapFont(&description));
                     })
      .staticFunction("resetStatics", [](core::Args) { return resetStatics(), core::Dynamic(); });
}

namespace {
// The parsed text asset, or nothing when it is missing or not XML.
bool parse(const std::string& path, pugi::xml_document& doc) {
  std::optional<std::string> text = platform::assets::getText(path);
  return text && doc.load_string(text->c_str());
}
}  // namespace

// Drops only the shared holder; a font that already took the default glyphs keeps them through its
// own reference.
void Font::resetStatics() { defaultFont = nullptr; }

Font::Font(int32_t ID, int32_t atlasID, std::string name, bool isDefault)
    : Resource(ID, std::move(name), atlasID), isDefault(isDefault) {}

core::Ref<Font> Font::create(int32_t ID, int32_t atlasID, std::string name, bool isDefault) {
  auto f = core::make<Font>(ID, atlasID, std::move(name), isDefault);
  // A font of an inactive atlas is returned without glyphs, so getHeight gives 0 until a load
  // succeeds.
  if (f->isAtlasActive()) f->loadGraphics();
  return f;
}

std::string Font::descriptionPath() const {
  return "assets/graphics/" + Engine::IMG_BASE + "/font-" + std::to_string(ID) + ".fnt";
}

void Font::loadGraphics() {
  if (graphicsLoaded) return;
  // With IMG_BASE "1x" and ID 7 the base is assets/graphics/1x/font-7, to which .fnt and .png are
  // added. The default font's path has no IMG_BASE folder.
  const std::string base = isDefault ? std::string("assets/graphics/default-font")
                                     : "assets/graphics/" + Engine::IMG_BASE + "/font-" + std::to_string(ID);
  pugi::xml_document description;
  // Both files are read before a member changes, so a failure in either keeps the current glyphs,
  // scale and spacing.
  if (!parse(base + ".fnt", description)) {
    DD_TRACE("Could not load font: " + base + ".fnt");
    return;
  }
  auto image = platform::assets::getBitmapData(base + ".png", isDefault);
  if (!image) {
    DD_TRACE("Could not load font: " + base + ".png");
    return;
  }
  auto loaded = core::make<graphics::fonts::BitmapFont>();
  loaded->loadAngelCode(image, description);
  font = loaded;
  if (isDefault) {
    defaultFont = loaded;
    // The default font has a single image for all values of IMG_BASE, so it alone is scaled by
    // Engine::SCALE.
    fontScale = Engine::SCALE;
    loaded->isDefault = true;
  } else {
    fontScale = 1;
  }
  // A spacing set earlier through setLetterSpacing is lost on each load and must be set again.
  letterSpacing = 0;
  graphicsLoaded = true;
}

void Font::unloadGraphics() {
  if (!graphicsLoaded) return;
  // If the default font has not loaded yet, this leaves font null, which getHeight answers with 0.
  font = defaultFont;
  fontScale = 1;
  letterSpacing = 0;
  graphicsLoaded = false;
}

bool Font::isBitmapFont(const pugi::xml_document* description) const {
  pugi::xml_document own;
  if (!description) {
    // The result can be ignored: a missing file leaves the document empty, the loop below finds no
    // element and the answer is false.
    parse(descriptionPath(), own);
    description = &own;
  }
  for (pugi::xml_node font = description->first_child(); font; font = font.next_sibling()) {
    if (font.type() != pugi::node_element || std::strcmp(font.name(), "font") != 0) continue;
    for (pugi::xml_node info = font.first_child(); info; info = info.next_sibling()) {
      if (info.type() != pugi::node_element || std::strcmp(info.name(), "info") != 0) continue;
      // Only the attribute's presence counts, not its value: lspace="0" also gives true.
      for (pugi::xml_attribute a = info.first_attribute(); a; a = a.next_attribute())
        if (std::strcmp(a.name(), "lspace") == 0) return true;
    }
  }
  return false;
}

}  // namespace com::tessary::models
