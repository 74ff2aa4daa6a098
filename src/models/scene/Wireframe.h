#pragma once
// One terrain outline of a scene: its position in pixels, its size and the
// outline as the shape reader gives it (a list of edge shapes in physics
// units). Created complete; holds its outline.

#include "core/Dynamic.h"
#include "core/Ref.h"

namespace com::tessary::models::scene {

class Wireframe : public core::Object {
  DD_OBJECT(Wireframe)

 public:
  Wireframe(double x, double y, double width, double height, core::Dynamic shape,
            core::Ref<core::Object> shape2)
      : x(x), y(y), shape(std::move(shape)), shape2(std::move(shape2)), width(width), height(height) {}

  double x;
  double y;
  core::Dynamic shape;
  // A second shape slot (a collision mask); null for outlines of a scene.
  core::Ref<core::Object> shape2;
  double width;
  double height;
};

}  // namespace com::tessary::models::scene
