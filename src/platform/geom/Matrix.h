#pragma once
// A 2D affine transform: x' = a·x + c·y + tx, y' = b·x + d·y + ty. The
// modifying operations append a step after the transform already held. A
// plain value type; scripts hold one through a core::ValueRef handle
// ("platform.geom.Matrix").

#include "platform/geom/Point.h"
#include "platform/geom/Rectangle.h"

namespace platform::geom {

struct Matrix {
  static core::Class& staticClass();
  static void registerClass();

  double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  Matrix() = default;
  Matrix(double a, double b, double c, double d, double tx, double ty) : a(a), b(b), c(c), d(d), tx(tx), ty(ty) {}

  void identity() { *this = Matrix(); }
  void translate(double dx, double dy) { tx += dx, ty += dy; }
  void scale(double sx, double sy);
  void rotate(double radians);
  // this := m ∘ this (apply this, then m).
  void concat(const Matrix& m);
  // A singular matrix becomes the identity with its translation negated.
  void invert();
  void createBox(double sx, double sy, double rotation = 0, double dx = 0, double dy = 0);
  void createGradientBox(double width, double height, double rotation = 0, double dx = 0, double dy = 0);

  Point transformPoint(const Point& p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  Point deltaTransformPoint(const Point& p) const { return {a * p.x + c * p.y, b * p.x + d * p.y}; }
  // Bounding box of the transformed rectangle.
  Rectangle transformBounds(const Rectangle& r) const;

  Matrix clone() const { return *this; }
  void copyFrom(const Matrix& o) { *this = o; }
  // first then second: second ∘ first.
  static Matrix multiply(const Matrix& first, const Matrix& second);

  bool operator==(const Matrix&) const = default;
};

}  // namespace platform::geom
