#pragma once
// One region of a scene: its position in pixels and either its physics shapes
// (the convex pieces of a polygon, or one circle) or, without physics, its
// plain bounds. Created complete; holds its own shape list.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "box2D/collision/shapes/B2Shape.h"
#include "core/Ref.h"
#include "platform/geom/Rectangle.h"

namespace com::tessary::models::scene {

class RegionDef : public core::Object {
  DD_OBJECT(RegionDef)

 public:
  using Shapes = std::vector<core::Ref<box2D::collision::shapes::B2Shape>>;

  RegionDef(Shapes shapes, int32_t ID, std::string name, double x, double y, int32_t shapeID = 0,
            std::optional<platform::geom::Rectangle> simpleBounds = std::nullopt);

  double x;
  double y;
  // The first of shapes, or null.
  core::Ref<box2D::collision::shapes::B2Shape> shape;
  Shapes shapes;
  int32_t ID;
  std::string name;
  int32_t shapeID;
  // The region's box at (0, 0) in pixels without physics; empty otherwise.
  std::optional<platform::geom::Rectangle> simpleBounds;
};

}  // namespace com::tessary::models::scene
