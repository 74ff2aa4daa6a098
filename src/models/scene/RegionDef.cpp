/*
 * Gives scripts field access to a region and builds it in one step; the shape list reaches scripts
 * as a fresh array and the optional box as a rectangle or null.
 */
#include "models/scene/RegionDef.h"

#include "core/Array.h"
#include "core/ClassBuilder.h"
#include "core/ValueRef.h"

namespace com::tessary::models::scene {

DD_DEFINE_CLASS(RegionDef, "com.tessary.models.scene.RegionDef")

void RegionDef::registerClass() {
  core::ClassBuilder<RegionDef>(staticClass())
      .field("x", &RegionDef::x)
      .field("y", &RegionDef::y)
      .field("shape", &RegionDef::shape)
      .computed("shapes",
                [](const RegionDef& r) {
                  // Built anew on each read, so pushing to the returned array leaves the region's
                  // own list unchanged; the shape objects in it are shared.
                  auto list = core::make<core::Array>();
                  for (const auto& s : r.shapes) list->push(s);
                  return core::Dynamic(list);
                })
      .field("ID", &RegionDef::ID)
      .field("name", &RegionDef::name)
      .field("shapeID", &RegionDef::shapeID)
      // A rectangle object holding the box, or null; writing a rectangle
      // copies it in, writing anything else clears the box.
      .computed(
          "simpleBounds",
          [](const RegionDef& r) {
            return r.simpleBounds ? core::wrapValue(*r.simpleBounds) : core::Dynamic();
          },
          [](RegionDef& r, const core::Dynamic& v) {
            if (const auto* rect = core::valueIn<platform::geom::Rectangle>(v))
              r.simpleBounds = *rect;
            else
              r.simpleBounds.reset();
          });
}

// The order matters: members are initialised as declared, shape before shapes, so shape still
// reads the front of the parameter before std::move empties it.
RegionDef::RegionDef(Shapes shapes, int32_t ID, std::string name, double x, double y, int32_t shapeID,
                     std::optional<platform::geom::Rectangle> simpleBounds)
    : x(x),
      y(y),
      shape(shapes.empty() ? nullptr : shapes.front()),
      shapes(std::move(shapes)),
      ID(ID),
      name(std::move(name)),
      shapeID(shapeID),
      simpleBounds(simpleBounds) {}

}  // namespace com::tessary::models::scene
