#pragma once
// An axis-aligned rectangle (x, y, width, height); a plain value type.
// Scripts hold one through a core::ValueRef handle ("platform.geom.Rectangle").

namespace core {
class Class;
}

namespace platform::geom {

struct Rectangle {
  static core::Class& staticClass();
  static void registerClass();

  double x = 0, y = 0, width = 0, height = 0;

  Rectangle() = default;
  Rectangle(double x, double y, double w, double h) : x(x), y(y), width(w), height(h) {}

  double left() const { return x; }
  double top() const { return y; }
  double right() const { return x + width; }
  double bottom() const { return y + height; }

  bool isEmpty() const { return width <= 0 || height <= 0; }
  // Half-open: x <= px < right, y <= py < bottom.
  bool contains(double px, double py) const { return px >= x && px < right() && py >= y && py < bottom(); }
  bool containsRect(const Rectangle& r) const;
  bool intersects(const Rectangle& r) const;
  // (0, 0, 0, 0) when the two are disjoint.
  Rectangle intersection(const Rectangle& r) const;
  // An empty operand contributes nothing.
  Rectangle unionWith(const Rectangle& r) const;
  void inflate(double dx, double dy);
  void offset(double dx, double dy) { x += dx, y += dy; }
  void setTo(double nx, double ny, double w, double h) { x = nx, y = ny, width = w, height = h; }
  void setEmpty() { x = y = width = height = 0; }
  Rectangle clone() const { return *this; }
  void copyFrom(const Rectangle& o) { *this = o; }

  bool operator==(const Rectangle&) const = default;
};

}  // namespace platform::geom
