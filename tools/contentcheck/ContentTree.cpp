/*
 * Gives the checks one view of the content: the constructor loads the palette and all JSON side
 * files into memory, while images and fonts are read from disk again on each call. A packaged font
 * is rebuilt by pairing its description with pixels cut from its page.
 */
#include "ContentTree.h"

#include "contentkit/TextSource.h"
#include "fontgen/PixelFont.h"

#include <fstream>
#include <iterator>
#include <regex>
#include <stdexcept>

namespace tools::content {

namespace fs = std::filesystem;

// The palette path uses the member content_, because the parameter has already been moved from.
// This relies on content_ being declared before palette_ in the class.
ContentTree::ContentTree(fs::path game, fs::path stage, fs::path content)
    : game_(std::move(game)),
      content_(std::move(content)),
      palette_(Palette::load((content_ / "palette.txt").string())) {
  for (const auto& unit : fs::directory_iterator(stage)) {
    fs::path metaDir = unit.path() / "meta";
    if (!fs::is_directory(metaDir)) continue;
    for (const auto& file : fs::directory_iterator(metaDir)) {
      if (file.path().extension() != ".json") continue;
      std::ifstream in(file.path());
      // Keyed by file name alone, so names have to be unique across all units; a duplicate
      // replaces the entry loaded before it.
      meta_[file.path().stem().string()] = nlohmann::json::parse(in);
    }
  }
}

// Null means there is no such side file. Otherwise the pointer stays valid as long as the tree,
// whose map does not change after construction.
const nlohmann::json* ContentTree::metaOf(const std::string& name) const {
  auto it = meta_.find(name);
  return it == meta_.end() ? nullptr : &it->second;
}

Image ContentTree::image(const std::string& assetId) const {
  return Image::readPng((game_ / assetId).string());
}

FontSheet ContentTree::packagedFont(const std::string& stem) const {
  Image page = image(stem + ".png");
  std::ifstream in(game_ / (stem + ".fnt"));
  if (!in) throw std::runtime_error(stem + ".fnt: missing");
  std::string xml((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::smatch m;
  if (!std::regex_search(xml, m, std::regex(R"re(<common lineHeight="(\d+)")re")))
    throw std::runtime_error(stem + ".fnt: no line height");
  int lineHeight = std::stoi(m[1]);
  FontSheet font(stem, lineHeight, lineHeight);
  // The attributes have to appear in exactly this order and without minus signs; an entry that
  // differs is passed over, and its glyph is absent from the result.
  std::regex charLine(
      R"re(<char id="(\d+)" x="(\d+)" y="(\d+)" width="(\d+)" height="(\d+)" xoffset="(\d+)" yoffset="(\d+)" xadvance="(\d+)")re");
  for (auto it = std::sregex_iterator(xml.begin(), xml.end(), charLine); it != std::sregex_iterator(); ++it) {
    auto v = [&](int k) { return std::stoi((*it)[k]); };
    FontSheet::Glyph g;
    g.x = v(2);
    g.y = v(3);
    if (g.x + v(4) > page.width() || g.y + v(5) > page.height())
      throw std::runtime_error(stem + ".fnt: glyph " + std::to_string(v(1)) + " lies outside the page");
    g.pixels = page.crop(g.x, g.y, v(4), v(5));
    g.xoffset = v(6);
    g.yoffset = v(7);
    g.xadvance = v(8);
    font.add(v(1), std::move(g));  // refuses glyphs breaking the advance or line rules
  }
  return font;
}

FontSheet ContentTree::labelFont(std::uint32_t inkRgba) const {
  return PixelFont::parse(TextSource::load((content_ / "fonts" / "pixel-small.txt").string()), inkRgba);
}

}  // namespace tools::content
