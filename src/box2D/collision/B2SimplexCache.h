// The simplex of a previous distance query by vertex indices and a size measure, from
// which the next query restarts when useCache is set. A plain value.
#pragma once

#include <array>
#include <cstdint>

namespace core {
class Class;
}

namespace box2D::collision {

class B2SimplexCache {
 public:
  // Reflection: the class registered under the dotted name (values reach scripts through ValueRef).
  static core::Class& staticClass();
  static void registerClass();

  double metric = 0.0;
  int32_t count = 0;
  std::array<int32_t, 3> indexA{};
  std::array<int32_t, 3> indexB{};
  bool useCache = false;

};

}  // namespace box2D::collision
