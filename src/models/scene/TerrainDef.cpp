/*
 * Builds a terrain region in one step and gives scripts access to its fields, the shape list as a
 * newly made array.
 */
#include "models/scene/TerrainDef.h"

#include "core/Array.h"
#include "core/ClassBuilder.h"

namespace com::tessary::models::scene {

DD_DEFINE_CLASS(TerrainDef, "com.tessary.models.scene.TerrainDef")

void TerrainDef::registerClass() {
  core::ClassBuilder<TerrainDef>(staticClass())
      .field("x", &TerrainDef::x)
      .field("y", &TerrainDef::y)
      .field("shape", &TerrainDef::shape)
      .computed("shapes",
                [](const TerrainDef& t) {
                  auto list = core::make<core::Array>();
                  for (const auto& s : t.shapes) list->push(s);
                  return core::Dynamic(list);
                })
      .field("ID", &TerrainDef::ID)
      .field("name", &TerrainDef::name)
      .field("groupID", &TerrainDef::groupID)
      .field("fillColor", &TerrainDef::fillColor);
}

// shape is declared before shapes and so initialised first, while the parameter list is still
// filled; swapping the two declarations would leave shape reading a moved-from vector.
TerrainDef::TerrainDef(Shapes shapes, int32_t ID, std::string name, double x, double y, int32_t groupID,
                       int32_t fillColor)
    : x(x),
      y(y),
      shape(shapes.empty() ? nullptr : shapes.front()),
      shapes(std::move(shapes)),
      ID(ID),
      name(std::move(name)),
      groupID(groupID),
      fillColor(fillColor) {}

}  // namespace com::tessary::models::scene
