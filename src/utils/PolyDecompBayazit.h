#pragma once
// Splits a simple polygon into convex pieces (Bayazit's decomposition): one
// reflex vertex at a time is resolved by a cut along a diagonal, or to a new
// Steiner point on an edge, and both halves are split again until every piece
// is convex. The same type serves as the polygon and as each piece.
//
//   PolyDecompBayazit poly(points);               // cleaned, counter-clockwise
//   poly.decompose([&](auto& piece) { addShape(piece); });
//
// Vertices are shared by reference: the pieces hold the caller's point
// objects (the caller's list itself is never changed); new points are made
// only for Steiner points. Input that is not a simple polygon ends in bounded
// time, with the pieces that could be split off.

#include <functional>
#include <vector>

#include "core/Array.h"
#include "utils/PointObject.h"

namespace com::tessary::utils {

class PolyDecompBayazit : public core::Object {
  DD_OBJECT(PolyDecompBayazit)
 public:
  using Points = std::vector<core::Ref<PointObject>>;
  using Handler = std::function<void(const PolyDecompBayazit& piece)>;

  // The vertices, each a PointObject: the list scripts read and write by
  // name, so their changes reach the decomposition. Each pass puts a new list
  // here; an entry that is no point makes the operations that reach it throw
  // "Null Object Reference". Never null.
  core::Ref<core::Array> points;

  // Adopts the vertices in a list of its own, then runs combineClosePoints,
  // combineColinearPoints and makeCCW.
  explicit PolyDecompBayazit(const Points& vertices);

  size_t size() const noexcept { return points->size(); }

  // Calls the handler once per convex piece, depth-first, the smaller half of
  // each split first. Fewer than 3 vertices deliver nothing.
  void decompose(const Handler& handler) const;
  void decompose(const core::Ref<core::Function>& handler) const;

  // The vertex at i modulo the vertex count (any integer index).
  PointObject& at(int i) const;
  bool isReflex(int i) const;
  // A new decomposer over the vertices lower..upper, wrapping past the end.
  core::Ref<PolyDecompBayazit> polyFromRange(int lower, int upper) const;
  void combineClosePoints();
  void combineColinearPoints();
  void makeCCW();

  static double area(const PointObject& a, const PointObject& b, const PointObject& c);
  static bool left(const PointObject& a, const PointObject& b, const PointObject& c);
  static bool leftOn(const PointObject& a, const PointObject& b, const PointObject& c);
  static bool right(const PointObject& a, const PointObject& b, const PointObject& c);
  static bool rightOn(const PointObject& a, const PointObject& b, const PointObject& c);
  static double sqdist(const PointObject& a, const PointObject& b);
  // Where the line through p1 and p2 meets the line through q1 and q2; null
  // for parallel or degenerate lines.
  static core::Ref<PointObject> getIntersection(const PointObject& p1, const PointObject& p2,
                                                const PointObject& q1, const PointObject& q2);

 private:
  void decomposeInto(const Handler& handler, size_t depthLeft) const;
};

}  // namespace com::tessary::utils
