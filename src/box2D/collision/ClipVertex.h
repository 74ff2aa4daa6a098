// A point with its feature identifier: the working element of polygon clipping. A plain value.
#pragma once

#include "box2D/collision/B2ContactID.h"
#include "box2D/common/math/B2Vec2.h"

namespace core {
class Class;
}

namespace box2D::collision {

class ClipVertex {
 public:
  // Reflection: the class registered under the dotted name (values reach scripts through ValueRef).
  static core::Class& staticClass();
  static void registerClass();

  common::math::B2Vec2 v;
  B2ContactID id;

  void set(const ClipVertex& other) {
    v = other.v;
    id.set(other.id);
  }
};

}  // namespace box2D::collision
