#pragma once
// One tile of a tile map: which rectangle of the tileset, where, and how it is
// turned, scaled and faded about its origin. A plain value type.

namespace platform::display {

struct Tile {
  int id = 0;
  double x = 0, y = 0;
  double scaleX = 1, scaleY = 1;
  double rotation = 0;  // degrees
  double alpha = 1;
  bool visible = true;
  double originX = 0, originY = 0;
};

}  // namespace platform::display
