// The kind of a separating axis found by the polygon-edge collider.
#pragma once

namespace box2D::dynamics::contacts {

enum class Type {
  UNKNOWN,  // no axis
  EDGE_A,   // the edge's normal
  EDGE_B,   // a normal of the polygon
};

}  // namespace box2D::dynamics::contacts
