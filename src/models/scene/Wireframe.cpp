/*
 * Registers the terrain outline with the class system, so that it can be created and its fields
 * reached by name.
 */
#include "models/scene/Wireframe.h"

#include "core/ClassBuilder.h"

namespace com::tessary::models::scene {

DD_DEFINE_CLASS(Wireframe, "com.tessary.models.scene.Wireframe")

void Wireframe::registerClass() {
  // The constructor types follow the order x, y, width, height, shape, shape2, which differs from
  // the field order below.
  core::ClassBuilder<Wireframe>(staticClass())
      .ctor<double, double, double, double, core::Dynamic, core::Ref<core::Object>>()
      .field("x", &Wireframe::x)
      .field("y", &Wireframe::y)
      .field("shape", &Wireframe::shape)
      .field("shape2", &Wireframe::shape2)
      .field("width", &Wireframe::width)
      .field("height", &Wireframe::height);
}

}  // namespace com::tessary::models::scene
