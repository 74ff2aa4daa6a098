/*
 * Registers the world, contact, controller and joint classes for lookup by name through one
 * explicit list of calls. The list runs straight through without branches: core dynamics types
 * first, then contacts, controllers and the joint bases, and finally the concrete joints through
 * registerJointClasses. Its one caller, box2D::registerClasses, has already registered the math
 * and collision types by then.
 */
#include "box2D/dynamics/contacts/B2ContactConstraint.h"
#include "box2D/dynamics/contacts/B2ContactConstraintPoint.h"
#include "box2D/dynamics/contacts/B2ContactFactory.h"
#include "box2D/dynamics/contacts/B2ContactRegister.h"
#include "box2D/dynamics/contacts/B2ContactSolver.h"
#include "box2D/dynamics/contacts/B2PositionSolverManifold.h"
#include "box2D/dynamics/registerDynamicsClasses.h"

#include "box2D/dynamics/B2Body.h"
#include "box2D/dynamics/B2BodyDef.h"
#include "box2D/dynamics/B2ContactFilter.h"
#include "box2D/dynamics/B2ContactImpulse.h"
#include "box2D/dynamics/B2ContactListener.h"
#include "box2D/dynamics/B2ContactManager.h"
#include "box2D/dynamics/B2DebugDraw.h"
#include "box2D/dynamics/B2DebugDrawTarget.h"
#include "box2D/dynamics/B2DestructionListener.h"
#include "box2D/dynamics/B2FilterData.h"
#include "box2D/dynamics/B2Fixture.h"
#include "box2D/dynamics/B2FixtureDef.h"
#include "box2D/dynamics/B2Island.h"
#include "box2D/dynamics/B2TimeStep.h"
#include "box2D/dynamics/B2World.h"
#include "box2D/dynamics/contacts/B2CircleContact.h"
#include "box2D/dynamics/contacts/B2Contact.h"
#include "box2D/dynamics/contacts/B2ContactEdge.h"
#include "box2D/dynamics/contacts/B2EdgeAndCircleContact.h"
#include "box2D/dynamics/contacts/B2PolyAndCircleContact.h"
#include "box2D/dynamics/contacts/B2PolyAndEdgeContact.h"
#include "box2D/dynamics/contacts/B2PolygonContact.h"
#include "box2D/dynamics/controllers/B2Controller.h"
#include "box2D/dynamics/controllers/B2ControllerEdge.h"
#include "box2D/dynamics/joints/B2Joint.h"
#include "box2D/dynamics/joints/B2JointDef.h"
#include "box2D/dynamics/joints/registerJointClasses.h"
#include "box2D/dynamics/joints/B2JointEdge.h"

namespace box2D::dynamics {

// Nothing here guards against a second call; the flag in box2D::registerClasses does that. Plain
// calls also fix the order, which static initialisers spread over several source files would not.
void registerDynamicsClasses() {
  B2TimeStep::registerClass();
  B2BodyDef::registerClass();
  B2FilterData::registerClass();
  B2FixtureDef::registerClass();
  B2Fixture::registerClass();
  // Reflected code meets this class as an argument too: the initialize methods of the joint
  // definitions take their first two arguments as B2Body.
  B2Body::registerClass();
  B2ContactFilter::registerClass();
  B2ContactImpulse::registerClass();
  B2ContactListener::registerClass();
  B2ContactManager::registerClass();
  B2DestructionListener::registerClass();
  B2DebugDrawTarget::registerClass();
  B2DebugDraw::registerClass();
  B2Island::registerClass();
  B2World::registerClass();
  AABBQueryCallback::registerClass();
  ShapeQueryCallback::registerClass();
  PointQueryCallback::registerClass();
  contacts::B2ContactEdge::registerClass();
  // The general contact class goes before the specific shape pairings below, in keeping with the
  // base-first order used for shapes and joints.
  contacts::B2Contact::registerClass();
  contacts::B2CircleContact::registerClass();
  contacts::B2PolygonContact::registerClass();
  contacts::B2PolyAndCircleContact::registerClass();
  contacts::B2EdgeAndCircleContact::registerClass();
  contacts::B2PolyAndEdgeContact::registerClass();
  // From here to the solver come the working records of contact solving, with the smaller pieces
  // ahead of the classes that use them.
  contacts::EPAxis::registerClass();
  contacts::ReferenceFace::registerClass();
  contacts::TempPolygon::registerClass();
  contacts::ClipVertex::registerClass();
  contacts::B2ContactConstraintPoint::registerClass();
  contacts::B2ContactConstraint::registerClass();
  contacts::B2PositionSolverManifold::registerClass();
  contacts::B2ContactSolver::registerClass();
  contacts::B2ContactRegister::registerClass();
  contacts::B2ContactFactory::registerClass();
  // Enumerations register themselves on first use; make that happen now.
  contacts::typeEnum();
  controllers::B2Controller::registerClass();
  controllers::B2ControllerEdge::registerClass();
  joints::B2JointEdge::registerClass();
  // B2JointDef and B2Joint must stay ahead of registerJointClasses: the concrete classes name them
  // as parents while they register, and each joint kind is added to a table through
  // B2Joint::registerKind.
  joints::B2JointDef::registerClass();
  joints::B2Joint::registerClass();
  joints::registerJointClasses();
}

}  // namespace box2D::dynamics
