#pragma once
// One terrain region of a scene: its position in physics units, its physics
// shapes, collision group and fill colour. Created complete; holds its own
// shape list.

#include <cstdint>
#include <string>
#include <vector>

#include "box2D/collision/shapes/B2Shape.h"
#include "core/Ref.h"

namespace com::tessary::models::scene {

class TerrainDef : public core::Object {
  DD_OBJECT(TerrainDef)

 public:
  using Shapes = std::vector<core::Ref<box2D::collision::shapes::B2Shape>>;

  TerrainDef(Shapes shapes, int32_t ID, std::string name, double x, double y, int32_t groupID = 0,
             int32_t fillColor = 0);

  double x;
  double y;
  // The first of shapes, or null.
  core::Ref<box2D::collision::shapes::B2Shape> shape;
  Shapes shapes;
  int32_t ID;
  std::string name;
  int32_t groupID;
  int32_t fillColor;
};

}  // namespace com::tessary::models::scene
