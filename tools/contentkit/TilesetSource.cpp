/*
 * Reads a tileset in one pass, in which keyword lines set the sizes and each tile line is followed
 * by its pixel rows, then lays the tiles out as one image. The line index is shared with
 * PixelRows, which moves it past the rows it reads. A tile's ID is its position in the list, and
 * sheet derives its cell from that ID, so reordering tiles in the source moves them on the sheet.
 */
#include "TilesetSource.h"

#include "ContentError.h"
#include "Palette.h"
#include "PixelRows.h"
#include "TextSource.h"

namespace tools::content {

TilesetSource TilesetSource::parse(const TextSource& source, const Palette& palette) {
  TilesetSource set;
  const auto& lines = source.lines();
  std::size_t i = 0;
  while (PixelRows::skipBlank(source, i)) {
    const auto& line = lines[i];
    auto w = TextSource::words(line.text);
    // Tested on the raw text because words would cut "tile # solid" down to "tile". Seven
    // characters guarantee that the symbol at 5 and the separator at 6 exist.
    bool tileLine = line.text.rfind("tile ", 0) == 0 && line.text.size() >= 7;
    // A comment line is not empty, so skipBlank stops on it and it has to be passed over here.
    if (w.empty() && !tileLine) {
      ++i;
      continue;
    }
    if (tileLine) {
      // The legend character is taken raw: "#" is a legend character here, not a comment.
      char symbol = line.text[5];
      auto rest = TextSource::words(line.text.substr(6));
      // Anything but exactly one word leaves kind empty, which the solid/open check below rejects.
      std::string kind = rest.size() == 1 ? rest[0] : "";
      if (set.tileWidth_ == 0 || set.across_ == 0)
        throw ContentError(source.name(), line.number, "\"size\" and \"across\" must come before the tiles");
      if (symbol == '.' || symbol == ' ' || line.text[6] != ' ')
        throw ContentError(source.name(), line.number,
                           "expected \"tile <legend character> solid|open\" (\".\" is an empty cell)");
      if (set.bySymbol(symbol))
        throw ContentError(source.name(), line.number,
                           std::string("legend character \"") + symbol + "\" used twice");
      if (kind != "solid" && kind != "open")
        throw ContentError(source.name(), line.number, "a tile is \"solid\" or \"open\"");
      // The index must leave the header first, since read takes the line it points at as the first
      // pixel row.
      ++i;
      int id = static_cast<int>(set.tiles_.size());
      if (id > 32767) throw ContentError(source.name(), line.number, "tile ID above 32767");
      Image pixels =
          PixelRows::read(source, i, set.tileWidth_, set.tileHeight_, palette, "tile " + std::to_string(id));
      set.tiles_.push_back({id, symbol, kind == "solid", std::move(pixels)});
    } else if (w[0] == "tileset" && w.size() == 2) {
      set.id_ = source.integer(line, w[1]);
      ++i;
    } else if (w[0] == "size" && w.size() == 3) {
      set.tileWidth_ = source.integer(line, w[1]);
      set.tileHeight_ = source.integer(line, w[2]);
      if (set.tileWidth_ <= 0 || set.tileHeight_ <= 0 || set.tileWidth_ % 2 || set.tileHeight_ % 2)
        throw ContentError(source.name(), line.number, "tile sizes must be even and positive");
      ++i;
    } else if (w[0] == "across" && w.size() == 2) {
      set.across_ = source.integer(line, w[1]);
      if (set.across_ < 1) throw ContentError(source.name(), line.number, "across must be at least 1");
      ++i;
    } else {
      throw ContentError(source.name(), line.number, "unexpected line \"" + line.text + "\"");
    }
  }
  // The ID starts at -1, so a source without a "tileset" line ends here, as does one with a
  // negative ID.
  if (set.id_ < 0) throw ContentError(source.name(), "", "missing \"tileset <id>\"");
  if (set.tiles_.empty()) throw ContentError(source.name(), "", "the tileset has no tiles");
  return set;
}

// Rounds up so that a part-filled last row counts: 17 tiles at 8 across give (17 + 7) / 8 = 3. The
// zero case avoids dividing by an unset width.
int TilesetSource::down() const {
  return across_ == 0 ? 0 : (static_cast<int>(tiles_.size()) + across_ - 1) / across_;
}

const TilesetSource::Tile* TilesetSource::bySymbol(char symbol) const {
  for (const auto& t : tiles_)
    if (t.symbol == symbol) return &t;
  return nullptr;
}

Image TilesetSource::sheet() const {
  Image image(across_ * tileWidth_, down() * tileHeight_);
  // With 8 tiles of 16 by 16 across, tile 10 falls in column 2 of row 1, at pixel (32, 16).
  for (const auto& t : tiles_)
    image.blit(t.pixels, (t.id % across_) * tileWidth_, (t.id / across_) * tileHeight_);
  return image;
}

}  // namespace tools::content
