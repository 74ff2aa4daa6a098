#pragma once
// What regions and terrain regions share of their box geometry: both keep a
// size in pixels (regionWidth, regionHeight) and a circle-or-box shape, and
// stand at their centre. Function templates over the two classes, so each
// keeps its own fields and its place under Actor.

#include "box2D/collision/B2AABB.h"
#include "box2D/collision/shapes/B2CircleShape.h"
#include "box2D/collision/shapes/B2PolygonShape.h"
#include "box2D/common/math/B2Transform.h"
#include "core/Ref.h"
#include "engine/Engine.h"
#include "models/Actor.h"

namespace com::tessary::models::regiongeometry {

// Centres the region on the other actor's box.
template <class R>
void follow(R& region, const Actor* other) {
  if (!other) return;
  region.setX(other->realX + other->cacheWidth / 2);
  region.setY(other->realY + other->cacheHeight / 2);
}

// Places the region's top-left corner at (x, y).
template <class R>
void setLocation(R& region, double x, double y) {
  region.setX(x + region.regionWidth / 2);
  region.setY(y + region.regionHeight / 2);
}

// The fixture shape of a region of this size in pixels: a circle of the
// width as diameter, or a box.
inline core::Ref<box2D::collision::shapes::B2Shape> shapeOfSize(bool circle, double width, double height) {
  const double w = Engine::toPhysicalUnits(width), h = Engine::toPhysicalUnits(height);
  if (circle) return core::make<box2D::collision::shapes::B2CircleShape>(w / 2);
  return box2D::collision::shapes::B2PolygonShape::asBox(w / 2, h / 2);
}

// The shape's bounding box in its body's own frame.
inline box2D::collision::B2AABB boxOf(const box2D::collision::shapes::B2Shape& shape) {
  box2D::collision::B2AABB box;
  box2D::common::math::B2Transform identity;
  identity.setIdentity();
  shape.computeAABB(box, identity);
  return box;
}

}  // namespace com::tessary::models::regiongeometry
