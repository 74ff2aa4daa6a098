// A convex polygon shape (counter-clockwise, y up; two vertices make a segment): local
// vertices with unit outward edge normals, a centroid and a vertex count. Owns its two
// arrays, which only grow; only the first m_vertexCount entries belong to the polygon.
#pragma once

#include <span>
#include <vector>

#include "box2D/collision/shapes/B2Shape.h"

namespace box2D::collision {
class B2OBB;
}

namespace box2D::collision::shapes {

class B2PolygonShape : public B2Shape {
  DD_OBJECT(B2PolygonShape)

 public:
  common::math::B2Vec2 m_centroid;
  std::vector<common::math::B2Vec2> m_vertices;
  std::vector<common::math::B2Vec2> m_normals;
  int32_t m_vertexCount = 0;

  B2PolygonShape() { m_type = e_polygonShape; }

  core::Ref<B2Shape> copy() const override;
  void set(const B2Shape& other) override;

  // A general convex polygon from the first vertexCount vectors (0: all of them). Fails
  // the assertion, leaving the polygon unchanged, for fewer than two vertices, a count
  // beyond the list or an edge of (nearly) zero length.
  void setAsArray(std::span<const common::math::B2Vec2> vertices, int32_t vertexCount = 0);
  void setAsVector(std::span<const common::math::B2Vec2> vertices, int32_t vertexCount = 0);
  void setAsBox(double hx, double hy);
  void setAsOrientedBox(double hx, double hy, const common::math::B2Vec2& center, double angle = 0.0);
  void setAsEdge(const common::math::B2Vec2& v1, const common::math::B2Vec2& v2);

  static core::Ref<B2PolygonShape> asArray(std::span<const common::math::B2Vec2> vertices, int32_t vertexCount);
  static core::Ref<B2PolygonShape> asVector(std::span<const common::math::B2Vec2> vertices, int32_t vertexCount);
  static core::Ref<B2PolygonShape> asBox(double hx, double hy);
  static core::Ref<B2PolygonShape> asOrientedBox(double hx, double hy, const common::math::B2Vec2& center,
                                                 double angle = 0.0);
  static core::Ref<B2PolygonShape> asEdge(const common::math::B2Vec2& v1, const common::math::B2Vec2& v2);

  bool testPoint(const common::math::B2Transform& xf, const common::math::B2Vec2& p) const override;
  bool rayCast(B2RayCastOutput& output, const B2RayCastInput& input,
               const common::math::B2Transform& transform) const override;
  void computeAABB(B2AABB& aabb, const common::math::B2Transform& xf) const override;
  void computeMass(B2MassData& massData, double density) const override;
  double computeSubmergedArea(const common::math::B2Vec2& normal, double offset, const common::math::B2Transform& xf,
                              common::math::B2Vec2& c) const override;

  int32_t getVertexCount() const { return m_vertexCount; }
  std::vector<common::math::B2Vec2>& getVertices() { return m_vertices; }
  const std::vector<common::math::B2Vec2>& getVertices() const { return m_vertices; }
  std::vector<common::math::B2Vec2>& getNormals() { return m_normals; }
  const std::vector<common::math::B2Vec2>& getNormals() const { return m_normals; }
  // Index of the vertex farthest along d; ties keep the lowest index, no vertices give 0.
  int32_t getSupport(const common::math::B2Vec2& d) const;
  // That vertex itself; (0, 0) for a polygon without vertices.
  const common::math::B2Vec2& getSupportVertex(const common::math::B2Vec2& d) const;
  bool validate() const { return false; }
  // Grows both arrays to at least count entries with zero vectors.
  void reserve(int32_t count);

  // The number of vertices the queries use: m_vertexCount kept within the arrays
  // (a negative count acts as 0).
  int32_t count() const {
    const auto size = static_cast<int32_t>(m_vertices.size() < m_normals.size() ? m_vertices.size() : m_normals.size());
    return m_vertexCount < 0 ? 0 : (m_vertexCount > size ? size : m_vertexCount);
  }

  // Area centroid of the first count vertices; a list of zero area gives the mean of
  // its vertices, no vertices (0, 0). Fails the assertion for a count beyond the list.
  static common::math::B2Vec2 computeCentroid(std::span<const common::math::B2Vec2> vs, int32_t count);
  // The smallest-area oriented box over the polygon's edge directions.
  static void computeOBB(B2OBB& obb, std::span<const common::math::B2Vec2> vs, int32_t count);
};

}  // namespace box2D::collision::shapes
