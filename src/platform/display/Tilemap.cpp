/*
 * Registers the tileset and tile map classes and edits the tile list by index, tolerating
 * out-of-range positions.
 */
#include "platform/display/Tilemap.h"

#include <algorithm>

#include "core/Class.h"
#include "core/ClassBuilder.h"

namespace platform::display {

DD_DEFINE_CLASS(Tileset, "platform.display.Tileset")
void Tileset::registerClass() {
  core::ClassBuilder<Tileset>(staticClass()).computed("numRects", &Tileset::numRects);
}

DD_DEFINE_CLASS(Tilemap, "platform.display.Tilemap")
void Tilemap::registerClass() {
  core::ClassBuilder<Tilemap>(staticClass())
      .parent<DisplayObject>()
      .computed("numTiles", &Tilemap::numTiles)
      .computed("smoothing", &Tilemap::smoothing, &Tilemap::setSmoothing);
}

int Tilemap::addTileAt(const Tile& t, int index) {
  index = std::clamp(index, 0, numTiles());
  tiles_.insert(tiles_.begin() + index, t);
  return index;
}

void Tilemap::removeTileAt(int i) {
  if (i >= 0 && i < numTiles()) tiles_.erase(tiles_.begin() + i);
}

// Both ends are inclusive: with 5 tiles, (1, 2) erases two and leaves three. The default end
// becomes 4 there, so last + 1 cannot overflow. An empty list gives last = -1 and returns early.
void Tilemap::removeTiles(int begin, int end) {
  begin = std::max(begin, 0);
  int last = std::min(end, numTiles() - 1);
  if (begin > last) return;
  tiles_.erase(tiles_.begin() + begin, tiles_.begin() + last + 1);
}

// The clip rectangle counts even when there are no tiles.
bool Tilemap::contentBounds(bool, geom::Rectangle& out) const {
  out = {0, 0, clipW_, clipH_};
  return true;
}

}  // namespace platform::display
