/*
 * Cuts a polygon into pieces without reflex vertices and hands each to a handler. The constructor
 * tidies the vertex list and turns it counter-clockwise, which the reflex tests rely on.
 * decomposeInto() takes the first reflex vertex, cuts from it to another vertex or to a new point,
 * builds both halves with polyFromRange(), whose result is tidied again, and recurses into them.
 * Pieces refer to the same point objects as the source polygon, so moving a vertex moves it in all
 * of them.
 */
#include "utils/PolyDecompBayazit.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/ClassBuilder.h"
#include "utils/NullAccess.h"

namespace com::tessary::utils {

DD_DEFINE_CLASS(PolyDecompBayazit, "com.tessary.utils.PolyDecompBayazit")

namespace {

// The smallest positive normal double. As a threshold it rejects little more than exact zero:
// points 1e-100 apart have a squared distance of 1e-200 and still count as distinct.
constexpr double kMinNormal = 2.2250738585072014e-308;
constexpr double kMax = std::numeric_limits<double>::max();

// An element that is not a point object raises the null-access error; platform points are not
// converted here.
PolyDecompBayazit::Points pointsOf(const core::Dynamic& list) {
  PolyDecompBayazit::Points out;
  const core::Array& a = deref(list.as<core::Array>());
  out.reserve(a.size());
  for (size_t i = 0; i < a.size(); ++i) {
    auto p = a[i].asRef<PointObject>();
    if (!p) throwNullAccess();
    out.push_back(std::move(p));
  }
  return out;
}

// The list is new, but its entries are the caller's point objects.
core::Ref<core::Array> arrayOf(const PolyDecompBayazit::Points& points) {
  auto out = core::make<core::Array>();
  out->items().reserve(points.size());
  for (const auto& p : points) {
    if (!p) throwNullAccess();
    out->push(core::Dynamic(p));
  }
  return out;
}

// The determinant of getIntersection's two lines, and the point itself.
struct Lines {
  // Each line is kept as a*x + b*y = c. For (0,0)-(2,2) and (0,2)-(2,0) this gives 2, -2, 0 and
  // -2, -2, -4, so det is -8 and the lines meet at (1, 1).
  double a1, b1, c1, a2, b2, c2, det;
  Lines(const PointObject& p1, const PointObject& p2, const PointObject& q1, const PointObject& q2) {
    a1 = p2.y - p1.y;
    b1 = p1.x - p2.x;
    c1 = a1 * p1.x + b1 * p1.y;
    a2 = q2.y - q1.y;
    b2 = q1.x - q2.x;
    c2 = a2 * q1.x + b2 * q1.y;
    det = a1 * b2 - a2 * b1;
  }
  // False for parallel or coincident lines and for a NaN determinant. It must hold before point()
  // is used, which divides by det.
  bool meet() const { return std::fabs(det) > kMinNormal; }
  platform::geom::Point point() const { return {(b2 * c1 - b1 * c2) / det, (a1 * c2 - a2 * c1) / det}; }
};

}  // namespace

void PolyDecompBayazit::registerClass() {
  using P = PolyDecompBayazit;
  core::ClassBuilder<P>(staticClass())
      .constructor(
          [](core::Args a) -> core::Ref<core::Object> { return core::make<P>(pointsOf(core::arg(a, 0))); })
      // The list itself; a write of null or of no list throws, the list kept.
      .computed(
          "points", [](const P& p) { return p.points; },
          [](P& p, core::Ref<core::Array> list) {
            if (!list) throwNullAccess();
            // The list is taken as it is: the constructor's tidying does not run, so the order and
            // spacing of its points are up to the writer.
            p.points = std::move(list);
          })
      .dynamicMethod("at", [](P& p, core::Args a) { return core::Dynamic(&p.at(core::arg(a, 0).toInt())); })
      .method("isReflex", &P::isReflex)
      .method("polyFromRange", &P::polyFromRange)
      .dynamicMethod("decompose",
                     [](P& p, core::Args a) {
                       p.decompose(core::arg(a, 0).asRef<core::Function>());
                       return core::Dynamic();
                     })
      .method("makeCCW", &P::makeCCW)
      .method("combineClosePoints", &P::combineClosePoints)
      .method("combineColinearPoints", &P::combineColinearPoints)
      .staticFunction("area",
                      [](core::Args a) {
                        return core::Dynamic(area(deref(core::arg(a, 0).as<PointObject>()),
                                                  deref(core::arg(a, 1).as<PointObject>()),
                                                  deref(core::arg(a, 2).as<PointObject>())));
                      })
      .staticFunction("left",
                      [](core::Args a) {
                        // This and the next three bindings repeat the sign tests of left(),
                        // leftOn(), right() and rightOn(); a change to one side must be made on
                        // the other.
                        return core::Dynamic(area(deref(core::arg(a, 0).as<PointObject>()),
                                                  deref(core::arg(a, 1).as<PointObject>()),
                                                  deref(core::arg(a, 2).as<PointObject>())) > 0);
                      })
      .staticFunction("leftOn",
                      [](core::Args a) {
                        return core::Dynamic(area(deref(core::arg(a, 0).as<PointObject>()),
                                                  deref(core::arg(a, 1).as<PointObject>()),
                                                  deref(core::arg(a, 2).as<PointObject>())) >= 0);
                      })
      .staticFunction("right",
                      [](core::Args a) {
                        return core::Dynamic(area(deref(core::arg(a, 0).as<PointObject>()),
                                                  deref(core::arg(a, 1).as<PointObject>()),
                                                  deref(core::arg(a, 2).as<PointObject>())) < 0);
                      })
      .staticFunction("rightOn",
                      [](core::Args a) {
                        return core::Dynamic(area(deref(core::arg(a, 0).as<PointObject>()),
                                                  deref(core::arg(a, 1).as<PointObject>()),
                                                  deref(core::arg(a, 2).as<PointObject>())) <= 0);
                      })
      .staticFunction("sqdist",
                      [](core::Args a) {
                        return core::Dynamic(sqdist(deref(core::arg(a, 0).as<PointObject>()),
                                                    deref(core::arg(a, 1).as<PointObject>())));
                      })
      .staticFunction("getIntersection", [](core::Args a) {
        return core::Dynamic(getIntersection(
            deref(core::arg(a, 0).as<PointObject>()), deref(core::arg(a, 1).as<PointObject>()),
            deref(core::arg(a, 2).as<PointObject>()), deref(core::arg(a, 3).as<PointObject>())));
      });
}

// The order matters. With a doubled vertex, both copies have a zero-length edge beside them and
// would look collinear, so the collinear pass would drop the corner altogether. makeCCW() comes
// last because it needs a corner that really turns.
PolyDecompBayazit::PolyDecompBayazit(const Points& vertices) : points(arrayOf(vertices)) {
  combineClosePoints();
  combineColinearPoints();
  makeCCW();
}

PointObject& PolyDecompBayazit::at(int i) const {
  // Indices wrap both ways, so callers can use i - 1 and i + 1 freely: with n = 5, -1 gives 4 and
  // 5 gives 0.
  const int n = static_cast<int>(points->size());
  if (n == 0) throwNullAccess();
  return deref((*points)[static_cast<size_t>(((i % n) + n) % n)].as<PointObject>());
}

// Twice the signed area of the triangle, positive when a, b, c turn counter-clockwise with y
// pointing up: (0,0), (1,0), (0,1) gives 1.
double PolyDecompBayazit::area(const PointObject& a, const PointObject& b, const PointObject& c) {
  return (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
}
bool PolyDecompBayazit::left(const PointObject& a, const PointObject& b, const PointObject& c) {
  return area(a, b, c) > 0;
}
bool PolyDecompBayazit::leftOn(const PointObject& a, const PointObject& b, const PointObject& c) {
  return area(a, b, c) >= 0;
}
bool PolyDecompBayazit::right(const PointObject& a, const PointObject& b, const PointObject& c) {
  return area(a, b, c) < 0;
}
bool PolyDecompBayazit::rightOn(const PointObject& a, const PointObject& b, const PointObject& c) {
  return area(a, b, c) <= 0;
}

double PolyDecompBayazit::sqdist(const PointObject& a, const PointObject& b) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  return dx * dx + dy * dy;
}

// Treats both pairs as endless lines, so the point may lie outside the segments; null when they do
// not meet.
core::Ref<PointObject> PolyDecompBayazit::getIntersection(const PointObject& p1, const PointObject& p2,
                                                          const PointObject& q1, const PointObject& q2) {
  const Lines l(p1, p2, q1, q2);
  return l.meet() ? core::make<PointObject>(l.point()) : nullptr;
}

// Meaningful only for a counter-clockwise list; in a clockwise one the convex corners would test
// as reflex.
bool PolyDecompBayazit::isReflex(int i) const {
  return right(at(i - 1), at(i), at(i + 1));
}

// A vertex is dropped when it coincides with the next one, so the last of a run stays. The
// comparison wraps, which removes a closing point that repeats the first: A, B, C, A becomes A, B,
// C. A single point is its own neighbour and is dropped too.
void PolyDecompBayazit::combineClosePoints() {
  const int n = static_cast<int>(size());
  auto kept = core::make<core::Array>();
  kept->items().reserve(size());
  for (int k = 0; k < n; ++k)
    if (sqdist(at(k), at(k + 1)) > kMinNormal) kept->push(core::Dynamic(&at(k)));
  points = std::move(kept);
}

void PolyDecompBayazit::combineColinearPoints() {
  // Every vertex is judged against its neighbours in the list as it was
  // before this pass.
  const int n = static_cast<int>(size());
  auto kept = core::make<core::Array>();
  kept->items().reserve(size());
  // The edges into and out of a vertex are parallel when it adds no corner: (1,0) between (0,0)
  // and (2,0) goes. In a list of two points both go.
  for (int k = 0; k < n; ++k)
    if (Lines(at(k - 1), at(k), at(k), at(k + 1)).meet()) kept->push(core::Dynamic(&at(k)));
  points = std::move(kept);
}

void PolyDecompBayazit::makeCCW() {
  const int n = static_cast<int>(size());
  if (n < 2) return;
  // Finds the lowest vertex, the rightmost among equals. In a simple polygon that corner is
  // convex, so its turn shows the direction of the whole outline.
  int e = 0;
  for (int i = 1; i < n; ++i)
    if (at(i).y < at(e).y || (at(i).y == at(e).y && at(i).x > at(e).x)) e = i;
  // Reverses the list in place, so any other holder of it sees the new order.
  if (!left(at(e - 1), at(e), at(e + 1))) std::reverse(points->items().begin(), points->items().end());
}

core::Ref<PolyDecompBayazit> PolyDecompBayazit::polyFromRange(int lower, int upper) const {
  const int n = static_cast<int>(size());
  Points range;
  if (n > 0) {
    lower = ((lower % n) + n) % n;
    upper = ((upper % n) + n) % n;
    // Both ends are included, and the range may run past the end: with n = 5, 3 to 1 is 5 - 3 + 1
    // + 1 = 4 vertices, namely 3, 4, 0, 1. Equal ends give the full round with its start repeated,
    // which the constructor then drops.
    const int count = lower < upper ? upper - lower + 1 : n - lower + upper + 1;
    range.reserve(static_cast<size_t>(count));
    for (int k = 0; k < count; ++k) range.emplace_back(&at(lower + k));
  }
  return core::make<PolyDecompBayazit>(range);
}

void PolyDecompBayazit::decompose(const Handler& handler) const {
  // Every split of a simple polygon gives two pieces with fewer vertices, so
  // no simple polygon reaches this depth.
  decomposeInto(handler, size() + 1);
}

void PolyDecompBayazit::decompose(const core::Ref<core::Function>& handler) const {
  // Tested before the handler, so a null handler raises an error only when there are at least
  // three vertices.
  if (size() < 3) return;
  const core::Function& f = deref(handler.get());
  decompose([&f](const PolyDecompBayazit& piece) {
    // Pieces are shared; only a polygon the caller keeps on the stack is not,
    // and the handler then receives a shared copy of it.
    f(piece.refCount() > 0 ? core::Dynamic(&piece) : core::Dynamic(core::make<PolyDecompBayazit>(piece)));
  });
}

// Reports this polygon if it has no reflex vertex, else splits it once and recurses. Where no
// usable cut is found it returns without calling the handler for this part.
void PolyDecompBayazit::decomposeInto(const Handler& handler, size_t depthLeft) const {
  const int n = static_cast<int>(size());
  if (n < 3 || depthLeft == 0) return;

  int i = 0;
  while (i < n && !(area(at(i - 1), at(i), at(i + 1)) < 0)) ++i;
  if (i == n) {
    handler(*this);
    return;
  }

  // Extends the two edges at the reflex vertex through it and finds the nearest polygon edge each
  // one hits. In the L shape (0,0), (2,0), (2,1), (1,1), (1,2), (0,2) the reflex vertex is 3; the
  // lower hit is (0,1) and the upper (1,0), both with index 0.
  double lowerDist = kMax, upperDist = kMax;
  int lowerIndex = 0, upperIndex = 0;
  bool lowerFound = false, upperFound = false;
  platform::geom::Point lowerInt, upperInt;
  const PointObject &prev = at(i - 1), &cur = at(i), &next = at(i + 1);
  for (int j = 0; j < n; ++j) {
    // The edge from j - 1 to j crosses the line through prev and cur from right to left.
    if (left(prev, cur, at(j)) && rightOn(prev, cur, at(j - 1))) {
      const Lines l(prev, cur, at(j), at(j - 1));
      if (l.meet()) {
        const PointObject p(l.point());
        const double d = sqdist(cur, p);
        // Keeps only hits ahead of cur; the line also runs backwards past prev.
        if (right(next, cur, p) && d < lowerDist) {
          lowerDist = d;
          lowerInt = p.value();
          lowerIndex = j;
          lowerFound = true;
        }
      }
    }
    // The mirror case for the line through next and cur; here the index kept is the start of the
    // edge, not its end.
    if (left(next, cur, at(j + 1)) && rightOn(next, cur, at(j))) {
      const Lines l(next, cur, at(j), at(j + 1));
      if (l.meet()) {
        const PointObject p(l.point());
        const double d = sqdist(cur, p);
        if (left(prev, cur, p) && d < upperDist) {
          upperDist = d;
          upperInt = p.value();
          upperIndex = j;
          upperFound = true;
        }
      }
    }
  }
  // Only a polygon that is not simple lacks a cut; it is not split further.
  if (!lowerFound || !upperFound) return;

  core::Ref<PolyDecompBayazit> lowerPoly, upperPoly;
  // Both hits lie on the same edge, so no vertex lies between them to cut to. The midpoint of the
  // hits becomes a new vertex, one object shared by both halves and pushed last, where each
  // outline closes.
  if (lowerIndex == (upperIndex + 1) % n) {
    auto steiner = core::make<PointObject>((lowerInt.x + upperInt.x) * 0.5, (lowerInt.y + upperInt.y) * 0.5);
    lowerPoly = polyFromRange(i, upperIndex);
    lowerPoly->points->push(core::Dynamic(steiner));
    upperPoly = polyFromRange(lowerIndex, i);
    upperPoly->points->push(core::Dynamic(steiner));
  } else {
    // Lets the loop run past the end of the list: with n = 6, 5 to 1 becomes 5 to 7 and visits 5,
    // 0, 1.
    if (lowerIndex > upperIndex) upperIndex += n;
    double closestDist = kMax;
    int closestIndex = 0;
    bool found = false;
    for (int j = lowerIndex; j <= upperIndex; ++j) {
      // Only a vertex between the two extended edges will do, since a cut to it leaves no reflex
      // angle at cur in either half. In the L shape vertex 0 qualifies, giving the halves 3, 4, 5,
      // 0 and 0, 1, 2, 3.
      if (leftOn(prev, cur, at(j)) && rightOn(next, cur, at(j))) {
        const double d = sqdist(cur, at(j));
        if (d < closestDist) {
          closestDist = d;
          closestIndex = j % n;
          found = true;
        }
      }
    }
    if (!found) return;
    lowerPoly = polyFromRange(i, closestIndex);
    upperPoly = polyFromRange(closestIndex, i);
  }
  // A split that does not shrink both halves makes no progress.
  if (lowerPoly->size() >= size() || upperPoly->size() >= size()) return;

  // Sets the order in which the handler sees the pieces: the half with fewer vertices first, the
  // upper one on a tie.
  if (lowerPoly->size() < upperPoly->size()) {
    lowerPoly->decomposeInto(handler, depthLeft - 1);
    upperPoly->decomposeInto(handler, depthLeft - 1);
  } else {
    upperPoly->decomposeInto(handler, depthLeft - 1);
    lowerPoly->decomposeInto(handler, depthLeft - 1);
  }
}

}  // namespace com::tessary::utils
