#include "models/collision/Hitbox.h"

#include "core/ClassBuilder.h"

namespace com::tessary::models::collision {

DD_DEFINE_CLASS(Hitbox, "com.tessary.models.collision.Hitbox")

void Hitbox::registerClass() {
  core::ClassBuilder<Hitbox>(staticClass())
      .ctor<int32_t, int32_t, int32_t, int32_t, bool, int32_t>({1, 1, 0, 0, true, 0})
      .field("_width", &Hitbox::_width)
      .field("_height", &Hitbox::_height)
      .field("_x", &Hitbox::_x)
      .field("_y", &Hitbox::_y)
      .field("solid", &Hitbox::solid)
      .field("groupID", &Hitbox::groupID);
}

}  // namespace com::tessary::models::collision
