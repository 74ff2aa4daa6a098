/*
 * Implements the set operations on rectangles and registers them for scripts. Right and bottom
 * edges are derived from position plus size, so results are computed as edges and turned back into
 * sizes at the end. A width or height of zero or less means empty, and intersects relies on that
 * by testing whether the intersection is empty.
 */
#include "platform/geom/Rectangle.h"

#include <algorithm>

#include "platform/geom/ValueByName.h"

namespace platform::geom {

bool Rectangle::containsRect(const Rectangle& r) const {
  // An empty rectangle is contained nowhere, not even when its position lies inside.
  if (r.isEmpty()) return false;
  // The far edges may coincide, unlike in the half-open point test, so a non-empty rectangle
  // contains itself.
  return r.x >= x && r.y >= y && r.right() <= right() && r.bottom() <= bottom();
}

bool Rectangle::intersects(const Rectangle& r) const { return !intersection(r).isEmpty(); }

Rectangle Rectangle::intersection(const Rectangle& r) const {
  double l = std::max(x, r.x), t = std::max(y, r.y);
  double rr = std::min(right(), r.right()), b = std::min(bottom(), r.bottom());
  // Touching edges share no area: (0, 0, 10, 10) and (10, 0, 5, 5) give l = rr = 10, hence empty.
  // An operand with a negative size also ends here, as its right or bottom lies before its start.
  if (rr <= l || b <= t) return {};
  return {l, t, rr - l, b - t};
}

Rectangle Rectangle::unionWith(const Rectangle& r) const {
  // Without these two returns, an empty rectangle at (0, 0) would stretch the result to the
  // origin. When both are empty, r is returned as it is.
  if (isEmpty()) return r;
  if (r.isEmpty()) return *this;
  double l = std::min(x, r.x), t = std::min(y, r.y);
  double rr = std::max(right(), r.right()), b = std::max(bottom(), r.bottom());
  // The result also covers the gap between the operands: (0, 0, 10, 10) and (20, 5, 10, 10) give
  // (0, 0, 30, 15).
  return {l, t, rr - l, b - t};
}

void Rectangle::inflate(double dx, double dy) {
  // The centre stays put because each side moves by the same amount: x = 10, width = 5 with dx = 2
  // becomes x = 8, width = 9. Negative amounts shrink, and may push a size below zero, which
  // counts as empty.
  x -= dx;
  y -= dy;
  width += 2 * dx;
  height += 2 * dy;
}

core::Class& Rectangle::staticClass() {
  static core::Class c{"platform.geom.Rectangle"};
  return c;
}

// The edges read as numbers; a value argument that is missing or of another
// kind makes the operation do nothing and answer null (false for the tests).
void Rectangle::registerClass() {
  using H = core::ValueRef<Rectangle>;
  using A = core::Args;
  using D = core::Dynamic;
  using byname::number;
  using byname::wrap;
  // Yields a pointer to the rectangle held by the argument's handle, or null, so callers test it
  // before use.
  auto rect = [](A a, size_t i) { return byname::value<Rectangle>(a, i); };
  core::ClassBuilder<H>(staticClass())
      .constructor([](A a) -> core::Ref<core::Object> {
        return core::make<H>(Rectangle(number(a, 0), number(a, 1), number(a, 2), number(a, 3)));
      })
      .computed("x", [](const H& h) { return h->x; }, [](H& h, double v) { h->x = v; })
      .computed("y", [](const H& h) { return h->y; }, [](H& h, double v) { h->y = v; })
      .computed("width", [](const H& h) { return h->width; }, [](H& h, double v) { h->width = v; })
      .computed("height", [](const H& h) { return h->height; }, [](H& h, double v) { h->height = v; })
      .computed("left", [](const H& h) { return h->left(); })
      .computed("top", [](const H& h) { return h->top(); })
      .computed("right", [](const H& h) { return h->right(); })
      .computed("bottom", [](const H& h) { return h->bottom(); })
      .dynamicMethod("isEmpty", [](H& h, A) { return D(h->isEmpty()); })
      .dynamicMethod("contains", [](H& h, A a) { return D(h->contains(number(a, 0), number(a, 1))); })
      .dynamicMethod("containsRect", [rect](H& h, A a) { return D(rect(a, 0) && h->containsRect(*rect(a, 0))); })
      .dynamicMethod("intersects", [rect](H& h, A a) { return D(rect(a, 0) && h->intersects(*rect(a, 0))); })
      .dynamicMethod("intersection",
                     [rect](H& h, A a) { return rect(a, 0) ? wrap(h->intersection(*rect(a, 0))) : D(); })
      .dynamicMethod("unionWith", [rect](H& h, A a) { return rect(a, 0) ? wrap(h->unionWith(*rect(a, 0))) : D(); })
      .dynamicMethod("inflate",
                     [](H& h, A a) {
                       h->inflate(number(a, 0), number(a, 1));
                       return D();
                     })
      .dynamicMethod("offset",
                     [](H& h, A a) {
                       h->offset(number(a, 0), number(a, 1));
                       return D();
                     })
      .dynamicMethod("setTo",
                     [](H& h, A a) {
                       // All four fields are replaced, so leaving out the sizes makes the
                       // rectangle empty.
                       h->setTo(number(a, 0), number(a, 1), number(a, 2), number(a, 3));
                       return D();
                     })
      .dynamicMethod("setEmpty",
                     [](H& h, A) {
                       h->setEmpty();
                       return D();
                     })
      .dynamicMethod("clone", [](H& h, A) { return wrap(h->clone()); })
      .dynamicMethod("copyFrom", [rect](H& h, A a) {
        if (const Rectangle* o = rect(a, 0)) h->copyFrom(*o);
        return D();
      });
}

}  // namespace platform::geom
