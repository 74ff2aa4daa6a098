/*
 * Runs the narrow phase for a pair of circle fixtures. The base update calls evaluate, which
 * writes the current manifold, and then reads the point count from it; the rest of the contact's
 * life is the base class's.
 */
#include "box2D/dynamics/contacts/B2CircleContact.h"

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

void B2CircleContact::reset(B2Fixture* fixtureA, B2Fixture* fixtureB) {
  B2Contact::reset(fixtureA, fixtureB);
}

void B2CircleContact::evaluate() {
  B2Body* bodyA = m_fixtureA->m_body;
  B2Body* bodyB = m_fixtureB->m_body;
  // Both shapes are cast before the call, so a shape that is not a circle throws with the manifold
  // still untouched.
  collision::B2Collision::collideCircles(*m_manifold, shapeAs<B2CircleShape>(m_fixtureA->m_shape.get()), bodyA->m_xf,
                                 shapeAs<B2CircleShape>(m_fixtureB->m_shape.get()), bodyB->m_xf);
}

DD_DEFINE_CLASS(B2CircleContact, "box2D.dynamics.contacts.B2CircleContact")

void B2CircleContact::registerClass() {
  core::ClassBuilder<B2CircleContact> b(staticClass());
  // The scripted destroy does nothing and returns an empty Dynamic.
  b.parent<B2Contact>()
      .staticFunction("create", [](core::Args) { return core::Dynamic(create()); })
      .staticFunction("destroy", [](core::Args) { return core::Dynamic(); });
  edgebyname::registerResetAndEvaluate(b);
}

}  // namespace box2D::dynamics::contacts
