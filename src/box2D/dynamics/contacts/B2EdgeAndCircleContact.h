// The contact kind of an edge fixture (always fixture A) and a circle fixture. Its
// collider respects the edge's ghost vertices, so a circle rolling along a chain touches
// one edge at a time and does not catch on the inner vertices. Refers to the edge's own
// vertex vectors from its last evaluation; the scratch vectors are shared by all.
#pragma once

#include "box2D/common/math/B2Mat22.h"
#include "box2D/common/math/B2Transform.h"
#include "box2D/common/math/B2Vec2.h"
#include "box2D/dynamics/contacts/B2Contact.h"

namespace box2D::collision::shapes {
class B2CircleShape;
class B2EdgeShape;
}  // namespace box2D::collision::shapes

namespace box2D::dynamics::contacts {

class B2EdgeAndCircleContact : public B2Contact {
  DD_OBJECT(B2EdgeAndCircleContact)

 public:
  // The edge's vertices as last evaluated, in the edge body's frame; null before.
  const common::math::B2Vec2* m_v0 = nullptr;
  const common::math::B2Vec2* m_v1 = nullptr;
  const common::math::B2Vec2* m_v2 = nullptr;
  const common::math::B2Vec2* m_v3 = nullptr;

  static core::Ref<B2Contact> create() { return core::make<B2EdgeAndCircleContact>(); }
  static void destroy(B2Contact* contact) { (void)contact; }

  void reset(B2Fixture* fixtureA, B2Fixture* fixtureB) override;
  void evaluate() override;
  // At most one point: the face, or an end vertex unless the neighbour edge owns it.
  void b2CollideEdgeAndCircle(collision::B2Manifold& manifold, const collision::shapes::B2EdgeShape& edgeA,
                              const common::math::B2Transform& xfA, const collision::shapes::B2CircleShape& circleB,
                              const common::math::B2Transform& xfB);

  // out = A^-1 * B, through the statics mat and temp2.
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
  static common::math::B2Vec2 q, p, e, temp1, temp2, m_centroidB;
  static common::math::B2Mat22 mat;
};

}  // namespace box2D::dynamics::contacts
