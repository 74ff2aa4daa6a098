#include "platform/geom/Point.h"

#include <cmath>

#include "core/Dynamic.h"

namespace platform::geom {

double Point::length() const { return std::sqrt(x * x + y * y); }

void Point::normalize(double thickness) {
  double len = length();
  if (len == 0) return;
  double f = thickness / len;
  x *= f;
  y *= f;
}

std::string Point::toString() const {
  return "(x=" + core::numberToString(x) + ", y=" + core::numberToString(y) + ")";
}

double Point::distance(const Point& a, const Point& b) { return a.subtract(b).length(); }

Point Point::interpolate(const Point& a, const Point& b, double f) {
  return {b.x + (a.x - b.x) * f, b.y + (a.y - b.y) * f};
}

Point Point::polar(double len, double angleRad) { return {len * std::cos(angleRad), len * std::sin(angleRad)}; }

}  // namespace platform::geom
