// The contact kind of an edge fixture (always fixture A) and a polygon fixture. Its
// collider is a separating-axis test with hysteresis and reference-face clipping, done in
// the edge body's frame; the edge's ghost vertices decide the side of the chain the
// polygon lies on and which polygon faces may separate, so a box sliding along a chain
// does not catch on inner vertices. Refers to the edge's vertex vectors from its last
// evaluation; the scratch records are shared by every instance.
#pragma once

#include <array>

#include "box2D/common/math/B2Mat22.h"
#include "box2D/common/math/B2Transform.h"
#include "box2D/common/math/B2Vec2.h"
#include "box2D/dynamics/contacts/B2Contact.h"
#include "box2D/dynamics/contacts/ClipVertex.h"
#include "box2D/dynamics/contacts/EPAxis.h"
#include "box2D/dynamics/contacts/ReferenceFace.h"
#include "box2D/dynamics/contacts/TempPolygon.h"

namespace box2D::collision::shapes {
class B2EdgeShape;
class B2PolygonShape;
}  // namespace box2D::collision::shapes

namespace box2D::dynamics::contacts {

class B2PolyAndEdgeContact : public B2Contact {
  DD_OBJECT(B2PolyAndEdgeContact)

 public:
  using ClipVertices = std::array<ClipVertex, 2>;

  const common::math::B2Vec2* m_v0 = nullptr;
  const common::math::B2Vec2* m_v1 = nullptr;
  const common::math::B2Vec2* m_v2 = nullptr;
  const common::math::B2Vec2* m_v3 = nullptr;
  bool m_front = false;     // the polygon lies on the side m_normal1 points to
  double m_radius = 0.0;    // contact distance, 2 * b2_polygonRadius

  static core::Ref<B2Contact> create() { return core::make<B2PolyAndEdgeContact>(); }
  static void destroy(B2Contact* contact) { (void)contact; }

  // Puts the edge's fixture first whichever order the fixtures come in.
  void reset(B2Fixture* fixtureA, B2Fixture* fixtureB) override;
  void evaluate() override;
  void b2CollidePolyAndEdge(collision::B2Manifold& manifold, const collision::shapes::B2EdgeShape& edgeA,
                            const common::math::B2Transform& xfA, const collision::shapes::B2PolygonShape& polygonB,
                            const common::math::B2Transform& xfB);
  void computeEdgeSeparation(EPAxis& axis);
  void computePolygonSeparation(EPAxis& axis);
  static int32_t clipSegmentToLine(ClipVertices& vOut, const ClipVertices& vIn, const common::math::B2Vec2& normal,
                                   double offset, int32_t vertexIndexA);

  void multiplyTransformsInverse(const common::math::B2Transform& A, const common::math::B2Transform& B,
                                 common::math::B2Transform& out);
  void multiplyRotationsInverse(const common::math::B2Mat22& A, const common::math::B2Mat22& B,
                                common::math::B2Mat22& out);
  void multiplyRotationVector(const common::math::B2Mat22& R, const common::math::B2Vec2& v,
                              common::math::B2Vec2& out);
  void multiplyRotationVectorInverse(const common::math::B2Mat22& R, const common::math::B2Vec2& v,
                                     common::math::B2Vec2& out);
  void multiplyTransformVector(const common::math::B2Transform& T, const common::math::B2Vec2& v,
                               common::math::B2Vec2& out);

  static common::math::B2Transform m_xf;
  static common::math::B2Vec2 temp, m_centroidB, m_lowerLimit, m_upperLimit;
  static TempPolygon m_polygonB;
  static EPAxis edgeAxis, polygonAxis;
  static common::math::B2Vec2 perp, n;
  static ReferenceFace rf;
  static common::math::B2Mat22 mat;
  static common::math::B2Vec2 temp1, temp2;
  static ClipVertices ie, clipPoints1, clipPoints2;
  static common::math::B2Vec2 edge0, edge1, edge2, m_normal, m_normal0, m_normal1, m_normal2;
};

}  // namespace box2D::dynamics::contacts
