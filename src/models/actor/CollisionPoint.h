#pragma once
// One contact point of a collision record: position and normal, in the units
// of the producer (physics units for physics contacts). Points come from and
// go back to a static free list; the one given back last is handed out first.

#include "core/Array.h"

namespace com::tessary::models::actor {

class CollisionPoint : public core::Object {
  DD_OBJECT(CollisionPoint)

 public:
  CollisionPoint(double x = 0, double y = 0, double normalX = 0, double normalY = 0)
      : x(x), y(y), normalX(normalX), normalY(normalY) {}

  double x;
  double y;
  double normalX;
  double normalY;

  // Points waiting for reuse.
  static core::Ref<core::Array> freedCollisionPoints;

  // The last freed point (or a new one) with the four values.
  static core::Ref<CollisionPoint> get(double x, double y, double normalX, double normalY);
  // Appends the point to the free list; the caller stops using it.
  static void free(CollisionPoint* point);
  static void resetStatics();
};

}  // namespace com::tessary::models::actor
