#pragma once
// Outlines the solid cells of a grid as closed loops: one loop per 4-connected
// solid area plus one per enclosed hole. Loops run clockwise on screen (y down)
// so that each edge's normal (e.y, −e.x) points out of the solid; hole loops
// run the other way. Collinear edges are merged, so only corners remain.
// Works on values; owns nothing beyond its result.

#include <vector>

namespace tools::content {

class WireframeTracer {
 public:
  struct Point {
    int x;
    int y;
    bool operator==(const Point&) const = default;
  };
  struct Loop {
    Point position;             // the loop's top-left corner (min x, min y), scene pixels
    std::vector<Point> points;  // corners relative to position, from the topmost-leftmost corner on
  };

  // solid: columns × rows cells, row-major. Coordinates in the result are in
  // pixels (cells of cellWidth × cellHeight). Loops are ordered by their first
  // corner, top to bottom, then left to right.
  static std::vector<Loop> trace(const std::vector<bool>& solid, int columns, int rows, int cellWidth,
                                 int cellHeight);
};

}  // namespace tools::content
