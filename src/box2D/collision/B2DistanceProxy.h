// A convex shape seen as a short list of points plus a radius, for the distance routine.
// It refers to the shape's own vectors (a circle's centre, an edge's end points, a
// polygon's vertex list, re-read on each access) and keeps the shape alive.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "box2D/collision/shapes/B2Shape.h"
#include "box2D/common/math/B2Vec2.h"
#include "core/Ref.h"

namespace core {
class Class;
}

namespace box2D::collision {

class B2DistanceProxy {
 public:
  // Reflection: the class registered under the dotted name (values reach scripts through ValueRef).
  static core::Class& staticClass();
  static void registerClass();

  int32_t m_count = 0;
  double m_radius = 0.0;

  // Describes the shape by its kind. An unknown kind fails the assertion; a kind that
  // disagrees with the shape's class throws "Invalid Cast". Nothing changes on failure.
  void set(const shapes::B2Shape& shape);
  // Lets go of the shape (the proxy then describes nothing).
  void clear();

  // Index of the vertex farthest along d, as a number; ties keep the lowest index.
  double getSupport(const common::math::B2Vec2& d) const;
  const common::math::B2Vec2& getSupportVertex(const common::math::B2Vec2& d) const;
  int32_t getVertexCount() const { return m_count; }
  // Fails the assertion unless 0 <= index < m_count (and the vertex exists).
  const common::math::B2Vec2& getVertex(int32_t index) const;

  const core::Ref<shapes::B2Shape>& shape() const { return m_shape; }


 private:
  // m_count kept within the vertices that exist.
  int32_t usableCount() const;
  // Vertex i, for 0 <= i < usableCount().
  const common::math::B2Vec2& at(int32_t i) const {
    return m_vertices != nullptr ? (*m_vertices)[static_cast<size_t>(i)] : *m_internalVertices[static_cast<size_t>(i)];
  }

  core::Ref<shapes::B2Shape> m_shape;
  const std::vector<common::math::B2Vec2>* m_vertices = nullptr;  // a polygon's own list
  std::array<const common::math::B2Vec2*, 2> m_internalVertices{};  // circle centre, edge ends
};

}  // namespace box2D::collision
