#include "platform/geom/Rectangle.h"

#include <algorithm>

namespace platform::geom {

bool Rectangle::containsRect(const Rectangle& r) const {
  if (r.isEmpty()) return false;
  return r.x >= x && r.y >= y && r.right() <= right() && r.bottom() <= bottom();
}

bool Rectangle::intersects(const Rectangle& r) const { return !intersection(r).isEmpty(); }

Rectangle Rectangle::intersection(const Rectangle& r) const {
  double l = std::max(x, r.x), t = std::max(y, r.y);
  double rr = std::min(right(), r.right()), b = std::min(bottom(), r.bottom());
  if (rr <= l || b <= t) return {};
  return {l, t, rr - l, b - t};
}

Rectangle Rectangle::unionWith(const Rectangle& r) const {
  if (isEmpty()) return r;
  if (r.isEmpty()) return *this;
  double l = std::min(x, r.x), t = std::min(y, r.y);
  double rr = std::max(right(), r.right()), b = std::max(bottom(), r.bottom());
  return {l, t, rr - l, b - t};
}

void Rectangle::inflate(double dx, double dy) {
  x -= dx;
  y -= dy;
  width += 2 * dx;
  height += 2 * dy;
}

}  // namespace platform::geom
