// A separating axis of the polygon-edge collider: its kind, the face index and the
// separation along it. A plain value.
#pragma once

#include <cstdint>

#include "box2D/dynamics/contacts/Type.h"

namespace core {
class Class;
}

namespace box2D::dynamics::contacts {

class EPAxis {
 public:
  // Reflection: the class registered under the dotted name (values reach scripts through ValueRef).
  static core::Class& staticClass();
  static void registerClass();

  Type type = Type::UNKNOWN;
  int32_t index = 0;  // polygon face for EDGE_B; 0 (front) or 1 (back) for EDGE_A
  double separation = 0.0;
};

}  // namespace box2D::dynamics::contacts
