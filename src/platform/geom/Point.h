#pragma once
// A 2D point or vector; a plain value type. Scripts hold one through a
// core::ValueRef handle ("platform.geom.Point").

#include <string>

namespace core {
class Class;
}

namespace platform::geom {

struct Point {
  static core::Class& staticClass();
  static void registerClass();

  double x = 0, y = 0;

  Point() = default;
  Point(double x, double y) : x(x), y(y) {}

  double length() const;
  Point add(const Point& o) const { return {x + o.x, y + o.y}; }
  Point subtract(const Point& o) const { return {x - o.x, y - o.y}; }
  void offset(double dx, double dy) { x += dx, y += dy; }
  void setTo(double nx, double ny) { x = nx, y = ny; }
  // Scales in place to the given length; a negative length reverses the
  // direction; (0, 0) stays (0, 0).
  void normalize(double thickness);
  Point clone() const { return *this; }
  void copyFrom(const Point& o) { *this = o; }
  // "(x=1, y=0.5)" with the runtime's number text.
  std::string toString() const;

  static double distance(const Point& a, const Point& b);
  // f = 1 gives a, f = 0 gives b.
  static Point interpolate(const Point& a, const Point& b, double f);
  static Point polar(double len, double angleRad);

  bool operator==(const Point&) const = default;
};

}  // namespace platform::geom
