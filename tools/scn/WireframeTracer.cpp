#include "WireframeTracer.h"

#include <algorithm>
#include <map>
#include <stdexcept>
#include <utility>

namespace tools::content {

namespace {

struct Edge {
  WireframeTracer::Point from;
  WireframeTracer::Point to;
  bool used = false;
};

// The turn preference at a corner where two solid cells meet diagonally: turning
// toward the solid side (right on screen) keeps the two cells in separate loops.
WireframeTracer::Point rightOf(WireframeTracer::Point d) {
  return {-d.y, d.x};
}
WireframeTracer::Point leftOf(WireframeTracer::Point d) {
  return {d.y, -d.x};
}

}  // namespace

std::vector<WireframeTracer::Loop> WireframeTracer::trace(const std::vector<bool>& solid, int columns,
                                                          int rows, int cellWidth, int cellHeight) {
  if (solid.size() != static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows))
    throw std::invalid_argument("solid cells do not match the grid size");
  auto at = [&](int c, int r) {
    return c >= 0 && r >= 0 && c < columns && r < rows && solid[static_cast<std::size_t>(r) * columns + c];
  };
  // Unit edges between a solid cell and a free one, in grid vertex coordinates,
  // directed so that the solid lies on the right of travel on screen.
  std::vector<Edge> edges;
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) {
      if (!at(c, r)) continue;
      if (!at(c, r - 1)) edges.push_back({{c, r}, {c + 1, r}});
      if (!at(c + 1, r)) edges.push_back({{c + 1, r}, {c + 1, r + 1}});
      if (!at(c, r + 1)) edges.push_back({{c + 1, r + 1}, {c, r + 1}});
      if (!at(c - 1, r)) edges.push_back({{c, r + 1}, {c, r}});
    }
  std::map<std::pair<int, int>, std::vector<std::size_t>> outgoing;  // keyed (y, x): scan order
  for (std::size_t k = 0; k < edges.size(); ++k) outgoing[{edges[k].from.y, edges[k].from.x}].push_back(k);

  auto take = [&](Point vertex, Point direction) -> Edge* {
    auto it = outgoing.find({vertex.y, vertex.x});
    if (it == outgoing.end()) return nullptr;
    for (Point want : {rightOf(direction), direction, leftOf(direction)})
      for (std::size_t k : it->second) {
        Edge& e = edges[k];
        if (!e.used && Point{e.to.x - e.from.x, e.to.y - e.from.y} == want) return &e;
      }
    return nullptr;
  };

  std::vector<Loop> loops;
  for (auto& [key, list] : outgoing)
    for (std::size_t first : list) {
      if (edges[first].used) continue;
      // The first unused edge in scan order starts at its loop's topmost-leftmost
      // vertex, which is always a corner.
      std::vector<Point> corners;
      Edge* e = &edges[first];
      Point start = e->from;
      Point dir{e->to.x - e->from.x, e->to.y - e->from.y};
      corners.push_back(start);
      while (true) {
        e->used = true;
        Point next = e->to;
        if (next == start) break;
        Edge* n = take(next, dir);
        if (!n) throw std::logic_error("open outline");
        Point nd{n->to.x - n->from.x, n->to.y - n->from.y};
        if (!(nd == dir)) corners.push_back(next);
        dir = nd;
        e = n;
      }
      Loop loop;
      int minX = corners[0].x, minY = corners[0].y;
      for (const auto& p : corners) {
        minX = std::min(minX, p.x);
        minY = std::min(minY, p.y);
      }
      loop.position = {minX * cellWidth, minY * cellHeight};
      for (const auto& p : corners)
        loop.points.push_back({(p.x - minX) * cellWidth, (p.y - minY) * cellHeight});
      loops.push_back(std::move(loop));
    }
  return loops;
}

}  // namespace tools::content
