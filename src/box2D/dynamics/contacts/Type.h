// The kind of a separating axis found by the polygon-edge collider.
#pragma once

namespace core {
class EnumType;
}

namespace box2D::dynamics::contacts {

enum class Type {
  UNKNOWN,  // no axis
  EDGE_A,   // the edge's normal
  EDGE_B,   // a normal of the polygon
};

// The enumeration by name ("box2D.dynamics.contacts.Type"), in the order above.
const core::EnumType& typeEnum();

}  // namespace box2D::dynamics::contacts
