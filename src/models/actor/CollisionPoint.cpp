/*
 * Hands out contact points from a static stack, so collision records can reuse objects. get pops
 * the point freed last and overwrites all four values, so nothing of its former use remains. free
 * pushes without checking for duplicates: give a point back once only, or two later callers of get
 * would share it.
 */
#include "models/actor/CollisionPoint.h"

#include "core/ClassBuilder.h"

namespace com::tessary::models::actor {

DD_DEFINE_CLASS(CollisionPoint, "com.tessary.models.actor.CollisionPoint")

core::Ref<core::Array> CollisionPoint::freedCollisionPoints = core::make<core::Array>();

core::Ref<CollisionPoint> CollisionPoint::get(double x, double y, double normalX, double normalY) {
  core::Ref<CollisionPoint> p;
  auto& pool = freedCollisionPoints->items();
  if (!pool.empty()) {
    p = pool.back().asRef<CollisionPoint>();
    pool.pop_back();
  }
  // Covers both an empty pool and a popped entry that yielded no CollisionPoint; that entry has
  // already left the list.
  if (!p) return core::make<CollisionPoint>(x, y, normalX, normalY);
  p->x = x;
  p->y = y;
  p->normalX = normalX;
  p->normalY = normalY;
  return p;
}

void CollisionPoint::free(CollisionPoint* point) {
  if (point) freedCollisionPoints->push(core::Dynamic(static_cast<const core::Object*>(point)));
}

void CollisionPoint::resetStatics() { freedCollisionPoints = core::make<core::Array>(); }

void CollisionPoint::registerClass() {
  core::ClassBuilder<CollisionPoint>(staticClass())
      .ctor<double, double, double, double>()
      .field("x", &CollisionPoint::x)
      .field("y", &CollisionPoint::y)
      .field("normalX", &CollisionPoint::normalX)
      .field("normalY", &CollisionPoint::normalY)
      .staticField("freedCollisionPoints", &freedCollisionPoints)
      .staticMethod("get", &CollisionPoint::get)
      .staticMethod("free", &CollisionPoint::free)
      .staticMethod("resetStatics", &CollisionPoint::resetStatics);
}

}  // namespace com::tessary::models::actor
