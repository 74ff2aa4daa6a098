/*
 * Implements the vector arithmetic of points and registers it for scripts. Distances and
 * normalizing both rest on length. On the script side, x and y are writable properties while
 * length is a method; operations that yield a point answer with a new handle, and the others
 * change the point inside the handle they are called on.
 */
#include "platform/geom/Point.h"

#include <cmath>

#include "core/Dynamic.h"
#include "platform/geom/ValueByName.h"

namespace platform::geom {

double Point::length() const { return std::sqrt(x * x + y * y); }

void Point::normalize(double thickness) {
  // Scaling both parts by one factor keeps the direction: (3, 4) normalized to 10 has length 5 and
  // factor 2, giving (6, 8).
  double len = length();
  // A zero vector has no direction, and dividing by its length would turn both parts into NaN.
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
  // The fraction is not clamped, so values outside 0 to 1 run past the end points. With a = (10,
  // 0) and b = (0, 0), 0.25 gives (2.5, 0) and 2 gives (20, 0).
  return {b.x + (a.x - b.x) * f, b.y + (a.y - b.y) * f};
}

Point Point::polar(double len, double angleRad) { return {len * std::cos(angleRad), len * std::sin(angleRad)}; }

// The class object is built on the first call, and later calls return that same object.
core::Class& Point::staticClass() {
  static core::Class c{"platform.geom.Point"};
  return c;
}

// A value argument that is missing or of another kind makes the operation do
// nothing and answer null.
void Point::registerClass() {
  using H = core::ValueRef<Point>;
  using A = core::Args;
  using D = core::Dynamic;
  using byname::number;
  using byname::wrap;
  auto point = [](A a, size_t i) { return byname::value<Point>(a, i); };
  core::ClassBuilder<H>(staticClass())
      .constructor([](A a) -> core::Ref<core::Object> { return core::make<H>(Point(number(a, 0), number(a, 1))); })
      .computed("x", [](const H& h) { return h->x; }, [](H& h, double v) { h->x = v; })
      .computed("y", [](const H& h) { return h->y; }, [](H& h, double v) { h->y = v; })
      .dynamicMethod("length", [](H& h, A) { return D(h->length()); })
      .dynamicMethod("add", [point](H& h, A a) { return point(a, 0) ? wrap(h->add(*point(a, 0))) : D(); })
      .dynamicMethod("subtract",
                     [point](H& h, A a) { return point(a, 0) ? wrap(h->subtract(*point(a, 0))) : D(); })
      .dynamicMethod("offset",
                     [](H& h, A a) {
                       h->offset(number(a, 0), number(a, 1));
                       return D();
                     })
      .dynamicMethod("setTo",
                     [](H& h, A a) {
                       // A missing coordinate becomes 0 and does not keep its old value.
                       h->setTo(number(a, 0), number(a, 1));
                       return D();
                     })
      .dynamicMethod("normalize",
                     [](H& h, A a) {
                       // A missing length counts as 0, which collapses the point to (0, 0).
                       h->normalize(number(a, 0));
                       return D();
                     })
      .dynamicMethod("clone", [](H& h, A) { return wrap(h->clone()); })
      .dynamicMethod("copyFrom",
                     [point](H& h, A a) {
                       if (const Point* o = point(a, 0)) h->copyFrom(*o);
                       return D();
                     })
      .dynamicMethod("toString", [](H& h, A) { return D(h->toString()); })
      .staticFunction("distance",
                      [point](A a) {
                        // Both arguments are checked before either pointer is followed.
                        return point(a, 0) && point(a, 1) ? D(distance(*point(a, 0), *point(a, 1))) : D();
                      })
      .staticFunction("interpolate",
                      [point](A a) {
                        // A missing fraction is 0, which yields the second point.
                        return point(a, 0) && point(a, 1) ? wrap(interpolate(*point(a, 0), *point(a, 1), number(a, 2)))
                                                          : D();
                      })
      .staticFunction("polar", [](A a) { return wrap(polar(number(a, 0), number(a, 1))); });
}

}  // namespace platform::geom
