// The polygon of a polygon-edge pair carried into the edge body's frame. Holds room for
// 32 vertices and grows once for a larger polygon; count says how many are valid.
#pragma once

#include <cstdint>
#include <vector>

#include "box2D/common/math/B2Vec2.h"

namespace core {
class Class;
}

namespace box2D::dynamics::contacts {

class TempPolygon {
 public:
  // Reflection: the class registered under the dotted name (values reach scripts through ValueRef).
  static core::Class& staticClass();
  static void registerClass();

  std::vector<common::math::B2Vec2> vertices = std::vector<common::math::B2Vec2>(32);
  std::vector<common::math::B2Vec2> normals = std::vector<common::math::B2Vec2>(32);
  int32_t count = 0;

  void reserve(int32_t n) {
    if (n > static_cast<int32_t>(vertices.size())) {
      vertices.resize(static_cast<size_t>(n));
      normals.resize(static_cast<size_t>(n));
    }
  }
};

}  // namespace box2D::dynamics::contacts
