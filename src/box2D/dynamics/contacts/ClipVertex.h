// A clip point of the polygon-edge collider with its feature identifier. A plain value.
#pragma once

#include "box2D/collision/B2ContactID.h"
#include "box2D/common/math/B2Vec2.h"

namespace core {
class Class;
}

namespace box2D::dynamics::contacts {

class ClipVertex {
 public:
  // Reflection: the class registered under the dotted name (values reach scripts through ValueRef).
  static core::Class& staticClass();
  static void registerClass();

  common::math::B2Vec2 v;
  collision::B2ContactID id;

  // Copies the point and the whole identifier: key (with its features) and the indices
  // and types.
  void set(const ClipVertex& other) {
    v = other.v;
    id.set(other.id);
    id.indexA = other.id.indexA;
    id.indexB = other.id.indexB;
    id.typeA = other.id.typeA;
    id.typeB = other.id.typeB;
  }
};

}  // namespace box2D::dynamics::contacts
