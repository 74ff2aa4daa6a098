/*
 * Collides a polygon with a circle by passing the two fixtures' shapes and body transforms to
 * B2Collision, which fills the contact's manifold. reset has to come before evaluate, which reads
 * the stored fixtures, and registerClass makes the type reachable by name.
 */
#include "box2D/dynamics/contacts/B2PolyAndCircleContact.h"

#include "box2D/collision/B2Collision.h"
#include "box2D/collision/shapes/B2CircleShape.h"
#include "box2D/collision/shapes/B2PolygonShape.h"
#include "box2D/common/B2Settings.h"
#include "box2D/dynamics/B2Body.h"
#include "box2D/dynamics/B2Fixture.h"
#include "box2D/dynamics/contacts/EdgeContactByName.h"
#include "core/ClassBuilder.h"

namespace box2D::dynamics::contacts {

using collision::shapes::B2CircleShape;
using collision::shapes::B2PolygonShape;
using collision::shapes::B2Shape;

// The order is fixed: polygon as A, circle as B. Fixtures are not swapped here, so the caller has
// to pass them that way round.
void B2PolyAndCircleContact::reset(B2Fixture* fixtureA, B2Fixture* fixtureB) {
  B2Contact::reset(fixtureA, fixtureB);
  common::B2Settings::b2Assert(fixtureA->getType() == B2Shape::e_polygonShape);
  common::B2Settings::b2Assert(fixtureB->getType() == B2Shape::e_circleShape);
}

// Casts by position, relying on the order that reset asserts.
void B2PolyAndCircleContact::evaluate() {
  B2Body* bodyA = m_fixtureA->m_body;
  B2Body* bodyB = m_fixtureB->m_body;
  collision::B2Collision::collidePolygonAndCircle(*m_manifold, shapeAs<B2PolygonShape>(m_fixtureA->m_shape.get()), bodyA->m_xf,
                                 shapeAs<B2CircleShape>(m_fixtureB->m_shape.get()), bodyB->m_xf);
}

DD_DEFINE_CLASS(B2PolyAndCircleContact, "box2D.dynamics.contacts.B2PolyAndCircleContact")

void B2PolyAndCircleContact::registerClass() {
  core::ClassBuilder<B2PolyAndCircleContact> b(staticClass());
  b.parent<B2Contact>()
      .staticFunction("create", [](core::Args) { return core::Dynamic(create()); })
      .staticFunction("destroy", [](core::Args) { return core::Dynamic(); });
  edgebyname::registerResetAndEvaluate(b);
}

}  // namespace box2D::dynamics::contacts
