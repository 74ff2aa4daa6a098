// The world, its bodies, fixtures, contacts, island, contact manager and debug
// drawer reached by name: one table that has a row for every name these classes
// register, on a scene of its own. Other tables of the physics binary that walk
// these classes in part name this one as the table that walks the rest.
#pragma once

#include "GeometrySupport.h"
#include "WorldSupport.h"
#include "box2D/collision/B2DynamicTreeBroadPhase.h"
#include "box2D/collision/B2RayCastInput.h"
#include "box2D/collision/B2RayCastOutput.h"
#include "box2D/collision/B2WorldManifold.h"
#include "box2D/collision/shapes/B2MassData.h"
#include "box2D/common/B2Color.h"
#include "box2D/common/ByName.h"
#include "box2D/common/math/B2Transform.h"
#include "box2D/dynamics/B2ContactManager.h"
#include "box2D/dynamics/B2DebugDraw.h"
#include "box2D/dynamics/B2DestructionListener.h"
#include "box2D/dynamics/B2FilterData.h"
#include "box2D/dynamics/B2Island.h"
#include "box2D/dynamics/B2TimeStep.h"
#include "box2D/dynamics/controllers/B2Controller.h"
#include "box2D/dynamics/joints/B2Joint.h"
#include "box2D/dynamics/joints/B2RevoluteJointDef.h"
#include "box2D/registerClasses.h"
#include "core/Array.h"
#include "core/Function.h"
#include "core/registerClasses.h"
#include "support/ByNameRows.h"

namespace box2d_test {

// An owner as scripts hand it over: an object of its own that is also the
// engine's contact owner.
class ObjectOwner : public core::Object, public TestOwner {
 public:
  using TestOwner::TestOwner;
  // Gives owners a class of their own. The static is built once and returned by reference, so two
  // owners report the same class object, which matters where classes are compared by address.
  const core::Class& getClass() const override {
    static core::Class cls{"tests.box2D.ObjectOwner"};
    return cls;
  }
};

// A box resting on the ground among a few bodies kept for the calls that
// destroy, merge or split one, a hinge, a controller and a debug drawer.
struct DynamicsScene {
  // Declared first and so destroyed last, after the references below. The plain pointers that
  // follow name objects made in this scene's world and do not keep them alive.
  Scene scene;
  B2Body* ground = nullptr;
  B2Body* body = nullptr;
  B2Fixture* fixture = nullptr;
  B2Body* toMerge = nullptr;
  // Handed to destroyBody by one of the last rows, so it is not to be relied on after the walk.
  // The same goes for toDestroyFixture and hinge, which have destroying rows of their own.
  B2Body* toDestroy = nullptr;
  B2Fixture* toDestroyFixture = nullptr;
  box2D::dynamics::joints::B2Joint* hinge = nullptr;
  // Goes in through addController and out through removeController, while the one below takes the
  // createController and destroyController pair. Neither is left in the world when the walk ends.
  core::Ref<box2D::dynamics::controllers::B2Controller> controller =
      core::make<box2D::dynamics::controllers::B2Controller>();
  core::Ref<box2D::dynamics::controllers::B2Controller> made =
      core::make<box2D::dynamics::controllers::B2Controller>();
  core::Ref<box2D::dynamics::B2DebugDraw> draw = core::make<box2D::dynamics::B2DebugDraw>();
  core::Ref<B2Fixture> loose = core::make<B2Fixture>();  // created and destroyed by name
  // Separate from the world's own island, so rows can fill and clear it without disturbing what
  // the world uses when it steps.
  core::Ref<box2D::dynamics::B2Island> island = core::make<box2D::dynamics::B2Island>();
  core::Ref<ObjectOwner> owner = core::make<ObjectOwner>(5);  // user data a body or fixture keeps
  // The two edges `connectEdges` joins: joined, each holds the other, so the
  // scene parts them again when it goes.
  core::Ref<B2EdgeShape> edgeA = core::make<B2EdgeShape>(B2Vec2(-6, 0.5), B2Vec2(-5, 0.5));
  core::Ref<B2EdgeShape> edgeB = core::make<B2EdgeShape>(B2Vec2(-5, 0.5), B2Vec2(-4, 0.5));
  ~DynamicsScene() {
    // These two links are the ones that close the circle of references. Clearing them does no harm
    // if the edges were never joined.
    edgeA->setNextEdge(nullptr, B2Vec2(), B2Vec2(), false);
    edgeB->setPrevEdge(nullptr, B2Vec2(), B2Vec2(), false);
  }

  DynamicsScene() {
    // Names can be looked up only once their classes are registered, so this comes before any
    // table is built or walked.
    core::registerClasses();
    box2D::registerClasses();
    // Up is negative y here. The ground's top lies at -0.5, so a box of half height 0.5 rests on
    // it at y = -1, and those of half height 0.25 rest at -0.75.
    ground = scene.body(0, 0, B2Body::b2_staticBody);
    scene.box(ground, 5, 0.5);
    body = scene.body(0, -1.0);
    fixture = scene.box(body, 0.5, 0.5);
    // A second fixture on the same body, small enough to lie inside the first, so that
    // DestroyFixture can take it away and leave the body its main box.
    toDestroyFixture = scene.box(body, 0.1, 0.1);
    toMerge = scene.body(3, -0.75);
    scene.box(toMerge, 0.25, 0.25);
    toDestroy = scene.body(-3, -0.75);
    scene.box(toDestroy, 0.25, 0.25);
    box2D::dynamics::joints::B2RevoluteJointDef hingeDef;
    // The anchor lies halfway between the two bodies at x = 3 and x = -3.
    hingeDef.initialize(toMerge, toDestroy, B2Vec2(0, -0.75));
    hinge = scene.world->createJoint(hingeDef);
    // Contacts come into being only by stepping. The table reads the first contact and its
    // successor while it is built, so without these steps it would follow a null pointer.
    scene.steps(10);
    // Leaves room for four bodies, contacts and joints, of which the rows add one each. The island
    // borrows the world's contact solver, so it must not be solved once the world is gone.
    island->initialize(4, 4, 4, nullptr, &scene.world->m_contactSolver);
  }
  // Returns the head of the world's list as it stands at the moment of the call, so the answer can
  // change while rows run. It is null when the world has no contacts.
  box2D::dynamics::contacts::B2Contact* contact() { return scene.world->getContactList(); }
};

// Makes a new vector for each argument, so a call that changes its argument cannot alter another
// row's.
inline core::Dynamic dynamicsVec(double x, double y) { return box2D::common::ByName::wrap(B2Vec2(x, y)); }

// Builds a step by hand for the rows that call solve and solveTOI directly, where no world step
// has prepared one.
inline core::Ref<box2D::dynamics::B2TimeStep> dynamicsStep() {
  auto st = core::make<box2D::dynamics::B2TimeStep>();
  st->dt = 0.01;
  // Must stay the reciprocal of dt: 1 / 0.01 = 100.
  st->inv_dt = 100;
  // A ratio of 1 says the step is as long as the one before, so impulses kept for warm starting
  // are used unscaled.
  st->dtRatio = 1;
  st->velocityIterations = 3;
  st->positionIterations = 3;
  st->warmStarting = true;
  return st;
}

// Builds the table in the order the rows are meant to run, since many depend on what earlier ones
// did: things are filled before they are solved and created before they are destroyed. Arguments
// are worked out here, before any row runs, so they name the objects as the scene stood after its
// ten steps. The scene must outlive the rows, because object arguments point into it.
inline std::vector<bynamerows::Row> dynamicsRows(DynamicsScene& s) {
  using bynamerows::Kind;
  using core::Dynamic;
  using box2D::common::ByName;
  auto obj = [](const core::Object* o) { return Dynamic(o); };
  const Dynamic xf = ByName::wrap(box2D::common::math::B2Transform());
  const Dynamic color = ByName::wrap(box2D::common::B2Color(0, 1, 0));
  // One step object serves all four solving rows, two on the island and two on the world.
  const Dynamic step(dynamicsStep());
  // Answering true lets a query go on to the next fixture it finds; the function below answers
  // false and is used for the ray cast.
  const Dynamic yes = Dynamic(core::Function::make([](core::Args) { return Dynamic(true); }));
  const Dynamic none = Dynamic(core::Function::make([](core::Args) { return Dynamic(false); }));
  // Reaches 10 each way from the origin, which takes in the ground and all the bodies the scene or
  // the table places, the furthest at x = 6. It serves both as the area to query and as the screen
  // bounds.
  box2D::collision::B2AABB all;
  all.lowerBound.set(-10, -10);
  all.upperBound.set(10, 10);
  const Dynamic box = ByName::wrap(all);

  const char* const wd = "box2D.dynamics.B2World";
  const char* const bd = "box2D.dynamics.B2Body";
  const char* const fx = "box2D.dynamics.B2Fixture";
  const char* const ct = "box2D.dynamics.contacts.B2Contact";
  const char* const is = "box2D.dynamics.B2Island";
  const char* const cm = "box2D.dynamics.B2ContactManager";
  const char* const dd = "box2D.dynamics.B2DebugDraw";
  std::vector<bynamerows::Row> rows;
  // Adds one row per name, without arguments and in the order given. Names whose call or write
  // needs a particular value are listed as full rows instead.
  auto add = [&rows](const char* cls, std::initializer_list<const char*> names, Kind kind) {
    for (const char* n : names) rows.push_back({cls, n, kind});
  };

  // The debug drawer: its settings written and read back, its flags set, added
  // to and cleared, and each shape drawn.
  add(dd, {"m_drawFlags", "m_drawScale", "m_lineThickness", "m_alpha", "m_fillAlpha", "m_xformScale"}, Kind::ReadWrite);
  add(dd, {"m_sprite"}, Kind::Read);
  add(dd, {"e_shapeBit", "e_jointBit", "e_aabbBit", "e_pairBit", "e_centerOfMassBit", "e_controllerBit"},
      Kind::StaticRead);
  // The order of the flag rows decides the final value: 1 is set, adding 6 gives 7, and clearing 4
  // leaves 3, the 1 | 2 the test looks for. Each setter stands before its getter, and the scale of
  // 30 is also checked after the walk.
  rows.insert(rows.end(), {
      {dd, "setFlags", Kind::Call, {Dynamic(1)}},
      {dd, "appendFlags", Kind::Call, {Dynamic(6)}},
      {dd, "clearFlags", Kind::Call, {Dynamic(4)}},
      {dd, "getFlags", Kind::Call},
      {dd, "setSprite", Kind::Call, {Dynamic()}},
      {dd, "getSprite", Kind::Call},
      {dd, "setDrawScale", Kind::Call, {Dynamic(30)}},
      {dd, "getDrawScale", Kind::Call},
      {dd, "setLineThickness", Kind::Call, {Dynamic(2)}},
      {dd, "getLineThickness", Kind::Call},
      {dd, "setAlpha", Kind::Call, {Dynamic(0.5)}},
      {dd, "getAlpha", Kind::Call},
      {dd, "setFillAlpha", Kind::Call, {Dynamic(0.25)}},
      {dd, "getFillAlpha", Kind::Call},
      {dd, "setXFormScale", Kind::Call, {Dynamic(3)}},
      {dd, "getXFormScale", Kind::Call},
      {dd, "drawSegment", Kind::Call, {dynamicsVec(0, 0), dynamicsVec(1, 1), color}},
      {dd, "drawCircle", Kind::Call, {dynamicsVec(0, 0), Dynamic(1), color}},
      {dd, "drawSolidCircle", Kind::Call, {dynamicsVec(0, 0), Dynamic(1), dynamicsVec(1, 0), color}},
      {dd, "drawTransform", Kind::Call, {xf}},
  });
  // The corner count is passed beside the array, so the 4 in both polygon rows must match the
  // number of corners here.
  auto square = core::make<core::Array>(
      std::vector<Dynamic>{dynamicsVec(0, 0), dynamicsVec(1, 0), dynamicsVec(1, 1), dynamicsVec(0, 1)});
  rows.push_back({dd, "drawPolygon", Kind::Call, {Dynamic(square), Dynamic(4), color}});
  rows.push_back({dd, "drawSolidPolygon", Kind::Call, {Dynamic(square), Dynamic(4), color}});

  // The island: its counts and capacities, filled with a body, contact and
  // joint, solved and cleared.
  add(is, {"m_bodyCapacity", "m_contactCapacity", "m_jointCapacity"}, Kind::Read);
  // The adds come before the counts and the solves so that these have something to work on. clear
  // must stay last, because the test expects the island's body count to be 0 after the walk.
  rows.insert(rows.end(), {
      {is, "m_allocator", Kind::ReadWrite, {Dynamic(7)}},
      {is, "m_listener", Kind::Read},
      {is, "m_contactSolver", Kind::Read},
      {is, "s_impulse", Kind::StaticRead},
      {is, "addBody", Kind::Call, {obj(s.body)}},
      {is, "addContact", Kind::Call, {obj(s.contact())}},
      {is, "addJoint", Kind::Call, {obj(s.hinge)}},
      {is, "m_bodyCount", Kind::Read},
      {is, "m_contactCount", Kind::Read},
      {is, "m_jointCount", Kind::Read},
      {is, "solve", Kind::Call, {step, dynamicsVec(0, 10), Dynamic(true)}},
      {is, "solveTOI", Kind::Call, {step}},
      {is, "report", Kind::Call},
      {is, "clear", Kind::Call},
  });

  // The contact manager: its world, broad phase, filter and listener; new
  // contacts found, a pair added, all collided and one destroyed.
  add(cm, {"m_world", "m_broadPhase", "m_contactFilter", "m_contactListener", "m_contactFactory", "m_contactList",
           "m_contactCount"},
      Kind::Read);
  // The pair joins two fixtures the scene sets well apart, one ending at x = 0.5 and the other
  // starting at 2.75, so the call is made without a real touch. The contact destroyed is the
  // second in the list as it was when the table was built, which needs at least two contacts;
  // three boxes rest on the ground. The head is spared, since the contact rows that follow need a
  // contact to work on.
  rows.insert(rows.end(), {
      {cm, "m_allocator", Kind::ReadWrite, {Dynamic(7)}},
      {cm, "findNewContacts", Kind::Call},
      {cm, "addPair", Kind::Call, {obj(s.fixture), obj(s.toMerge->getFixtureList())}},
      {cm, "collide", Kind::Call},
      {cm, "destroy", Kind::Call, {obj(s.contact()->getNext())}},
  });

  // A contact the world holds: its flags, fixtures, manifolds and list links,
  // its state set and read, evaluated, updated and its time of impact.
  add(ct, {"m_prev", "m_next", "m_fixtureA", "m_fixtureB", "m_manifold", "m_oldManifold", "m_nodeA", "m_nodeB"},
      Kind::Read);
  add(ct, {"m_flags", "m_toi", "key"}, Kind::ReadWrite);
  add(ct, {"e_sensorFlag", "e_continuousFlag", "e_islandFlag", "e_toiFlag", "e_touchingFlag", "e_enabledFlag",
           "e_filterFlag"},
      Kind::StaticRead);
  // These need no arguments: the contact already knows its two fixtures, and evaluate and update
  // work on those.
  add(ct, {"getManifold", "isTouching", "isContinuous", "isSensor", "isEnabled", "getNext", "getFixtureA",
           "getFixtureB", "flagForFiltering", "evaluate", "update"},
      Kind::Call);
  // The same resting sweep is passed for both bodies, so computeTOI is called with no movement
  // between them.
  const Dynamic sweep = ByName::wrap(box2D::common::math::B2Sweep());
  rows.insert(rows.end(), {
      {ct, "getWorldManifold", Kind::Call, {ByName::wrap(box2D::collision::B2WorldManifold())}},
      {ct, "setSensor", Kind::Call, {Dynamic(false)}},
      {ct, "setEnabled", Kind::Call, {Dynamic(true)}},
      {ct, "computeTOI", Kind::Call, {sweep, sweep}},
      {ct, "s_input", Kind::StaticReadWrite},
  });

  // A fixture made by name on the box's body: entered into the broad phase,
  // moved, its settings set and read, tested, cast against, taken out and
  // destroyed.
  auto def = core::make<B2FixtureDef>();
  // The definition must carry a shape before the create row runs, as the fixture takes its shape
  // from there.
  def->shape = B2PolygonShape::asBox(0.2, 0.2);
  // The world's own broad phase. The loose fixture has to be entered into and taken out of the
  // same one, and setBroadPhase later hands it back to the world, so the proxies already in it
  // stay valid.
  const Dynamic broadPhase(s.scene.world->m_contactManager->m_broadPhase);
  // Held by reference so that its end points can be filled in before it becomes an argument. The
  // ray runs level at y = -1, the height at which the box rests.
  auto ray = core::make<box2D::common::ValueRef<box2D::collision::B2RayCastInput>>();
  ray->get()->p1.set(-5, -1);
  ray->get()->p2.set(5, -1);
  // All these rows work on the loose fixture, which has neither body nor shape until create runs,
  // so create must be first. The proxy must exist before synchronize moves it and must be gone
  // before destroy. In between, the setters leave values that the getters after them read.
  rows.insert(rows.end(), {
      {fx, "create", Kind::Call, {obj(s.body), xf, Dynamic(def)}},
      {fx, "createProxy", Kind::Call, {broadPhase, xf}},
      {fx, "synchronize", Kind::Call, {broadPhase, xf, xf}},
      {fx, "m_proxy", Kind::Read},
      {fx, "m_aabb", Kind::ReadWrite},
      {fx, "m_next", Kind::Read},
      {fx, "m_body", Kind::Read},
      {fx, "m_shape", Kind::Read},
      {fx, "m_filter", Kind::ReadWrite},
      {fx, "m_userData", Kind::ReadWrite, {Dynamic(s.owner)}},
      {fx, "getType", Kind::Call},
      {fx, "getShape", Kind::Call},
      {fx, "setSensor", Kind::Call, {Dynamic(true)}},
      {fx, "isSensor", Kind::Call},
      {fx, "setFilterData", Kind::Call, {Dynamic(core::make<box2D::dynamics::B2FilterData>())}},
      {fx, "getFilterData", Kind::Call},
      {fx, "getBody", Kind::Call},
      {fx, "getNext", Kind::Call},
      {fx, "SetUserData", Kind::Call, {Dynamic(s.owner)}},
      {fx, "getUserData", Kind::Call},
      {fx, "testPoint", Kind::Call, {dynamicsVec(0, -1)}},
      {fx, "rayCast", Kind::Call, {ByName::wrap(box2D::collision::B2RayCastOutput()), Dynamic(ray)}},
      {fx, "getMassData", Kind::Call},
      {fx, "setDensity", Kind::Call, {Dynamic(2)}},
      {fx, "getDensity", Kind::Call},
      {fx, "setFriction", Kind::Call, {Dynamic(0.5)}},
      {fx, "getFriction", Kind::Call},
      {fx, "setRestitution", Kind::Call, {Dynamic(0.25)}},
      {fx, "getRestitution", Kind::Call},
      {fx, "getAABB", Kind::Call},
      {fx, "tempAABB1", Kind::StaticReadWrite},
      {fx, "tempAABB2", Kind::StaticReadWrite},
      {fx, "destroyProxy", Kind::Call, {broadPhase}},
      {fx, "destroy", Kind::Call},
  });
  // These follow destroy, which works because they are plain values that need neither body nor
  // shape. The test still expects the density of 2 given by setDensity, so these rows must leave
  // it as they find it.
  add(fx, {"m_density", "m_friction", "m_restitution", "m_isSensor", "groupID"}, Kind::ReadWrite);

  // The box's body: its state read and written, forces applied, moved,
  // fixtures made and destroyed, another body merged in and split off.
  add(bd, {"m_flags", "m_islandIndex", "m_angularVelocity", "m_torque", "m_mass", "m_invMass", "m_I", "m_invI",
           "m_inertiaScale", "m_linearDamping", "m_angularDamping", "m_sleepTime", "groupID", "m_xf", "m_sweep",
           "m_linearVelocity", "m_force", "origin", "size"},
      Kind::ReadWrite);
  // Whatever type this leaves behind, the later setType row makes the body dynamic before forces
  // and impulses are applied to it.
  rows.push_back({bd, "m_type", Kind::ReadWrite, {Dynamic(B2Body::b2_kinematicBody)}});
  rows.push_back({bd, "m_userData", Kind::ReadWrite, {Dynamic(s.owner)}});
  add(bd, {"m_world", "m_prev", "m_next", "m_fixtureList", "m_fixtureCount", "m_controllerList", "m_contactList",
           "m_jointList", "m_controllerCount"},
      Kind::Read);
  add(bd, {"b2_staticBody", "b2_kinematicBody", "b2_dynamicBody", "e_islandFlag", "e_awakeFlag", "e_allowSleepFlag",
           "e_bulletFlag", "e_fixedRotationFlag", "e_activeFlag", "e_ignoreGravityFlag", "e_alwaysActiveFlag",
           "e_pausedFlag"},
      Kind::StaticRead);
  // Static, so it is shared by all bodies and not part of this one's state.
  rows.push_back({bd, "s_xf1", Kind::StaticReadWrite});
  add(bd, {"resetMassData", "getDefinition", "getTransform", "getPosition", "getAngle", "getWorldCenter",
           "getLocalCenter", "getLinearVelocity", "getAngularVelocity", "getMass", "getInertia", "getLinearDamping",
           "getAngularDamping", "getType", "getUserData", "getWorld", "getNext", "getFixtureList",
           "getControllerList", "getContactList", "getJointList", "isAwake", "isBullet", "isFixedRotation",
           "isActive", "isSleepingAllowed", "isPaused", "isIgnoringGravity", "isAlwaysActive",
           "synchronizeFixtures", "synchronizeTransform"},
      Kind::Call);
  // Held by reference so it can be filled before use. The centre is not set, and both mass and
  // inertia are above zero, as a body that is to move and turn needs.
  auto mass = core::make<box2D::common::ValueRef<box2D::collision::shapes::B2MassData>>();
  mass->get()->mass = 2;
  mass->get()->I = 1;
  // Gives createFixture a definition with its own shape; createFixture2 takes a shape and a
  // density directly and gets a separate box.
  auto fixtureDef = core::make<B2FixtureDef>();
  fixtureDef->shape = B2PolygonShape::asBox(0.1, 0.1);
  const Dynamic keepFirst = Dynamic(core::Function::make(
      [first = s.body->getFixtureList()](core::Args a) { return Dynamic(a[0].asObject() == first); }));
  // The order carries the body from set-up to break-up: fixtures and mass first, then type and
  // switches, then position, then forces, and last merge and split. Merge takes over the fixtures
  // of toMerge, which the test expects to find empty, and split adds one body to the world.
  // Damping of 0.1, the bullet and fixed rotation switches and the ban on sleeping are checked
  // after the walk, so a later row must not undo them.
  rows.insert(rows.end(), {
      {bd, "createFixture", Kind::Call, {Dynamic(fixtureDef)}},
      {bd, "createFixture2", Kind::Call, {Dynamic(B2PolygonShape::asBox(0.1, 0.1)), Dynamic(1)}},
      {bd, "DestroyFixture", Kind::Call, {obj(s.toDestroyFixture)}},
      {bd, "getMassData", Kind::Call, {ByName::wrap(box2D::collision::shapes::B2MassData())}},
      {bd, "setMassData", Kind::Call, {Dynamic(mass)}},
      {bd, "setType", Kind::Call, {Dynamic(B2Body::b2_dynamicBody)}},
      {bd, "setActive", Kind::Call, {Dynamic(true)}},
      {bd, "setAwake", Kind::Call, {Dynamic(true)}},
      {bd, "setSleepingAllowed", Kind::Call, {Dynamic(false)}},
      {bd, "setFixedRotation", Kind::Call, {Dynamic(true)}},
      {bd, "setLinearVelocity", Kind::Call, {dynamicsVec(1, 0)}},
      {bd, "setAngularVelocity", Kind::Call, {Dynamic(0.5)}},
      {bd, "setLinearDamping", Kind::Call, {Dynamic(0.1)}},
      {bd, "setAngularDamping", Kind::Call, {Dynamic(0.2)}},
      {bd, "setUserData", Kind::Call, {Dynamic(s.owner)}},
      {bd, "setBullet", Kind::Call, {Dynamic(true)}},
      {bd, "setPaused", Kind::Call, {Dynamic(false)}},
      {bd, "setIgnoreGravity", Kind::Call, {Dynamic(false)}},
      {bd, "setAlwaysActive", Kind::Call, {Dynamic(true)}},
      {bd, "setFriction", Kind::Call, {Dynamic(0.3)}},
      {bd, "setBounciness", Kind::Call, {Dynamic(0.1)}},
      {bd, "getWorldPoint", Kind::Call, {dynamicsVec(1, 0)}},
      {bd, "getWorldVector", Kind::Call, {dynamicsVec(1, 0)}},
      {bd, "getLocalPoint", Kind::Call, {dynamicsVec(1, 0)}},
      {bd, "getLocalVector", Kind::Call, {dynamicsVec(1, 0)}},
      {bd, "getLinearVelocityFromWorldPoint", Kind::Call, {dynamicsVec(1, 0)}},
      {bd, "getLinearVelocityFromLocalPoint", Kind::Call, {dynamicsVec(1, 0)}},
      {bd, "setPositionAndAngle", Kind::Call, {dynamicsVec(0, -1), Dynamic(0)}},
      {bd, "setPosition", Kind::Call, {dynamicsVec(0, -1)}},
      {bd, "setAngle", Kind::Call, {Dynamic(0.25)}},
      {bd, "setTransform", Kind::Call, {xf}},
      {bd, "setPositionFast", Kind::Call, {dynamicsVec(0.5, -1)}},
      {bd, "applyForce", Kind::Call, {dynamicsVec(0, -10), dynamicsVec(0, -1)}},
      {bd, "applyTorque", Kind::Call, {Dynamic(1)}},
      {bd, "applyImpulse", Kind::Call, {dynamicsVec(1, 0), dynamicsVec(0, -1)}},
      {bd, "advance", Kind::Call, {Dynamic(0.5)}},
      {bd, "shouldCollide", Kind::Call, {obj(s.ground)}},
      {bd, "connectEdges", Kind::Call, {Dynamic(s.edgeA), Dynamic(s.edgeB), Dynamic(0)}},
      {bd, "merge", Kind::Call, {obj(s.toMerge)}},
      {bd, "split", Kind::Call, {keepFirst}},
  });

  // The world: its lists, counts and settings, bodies, joints and controllers
  // made and destroyed, queried, cast, stepped, solved and drawn.
  add(wd, {"m_flags", "m_contactManager", "m_island", "m_contactSolver", "m_bodyList", "m_jointList", "m_contactList",
           "m_contactCount", "m_jointCount", "m_controllerList", "m_controllerCount", "m_groundBody",
           "m_destructionListener", "m_debugDraw", "aabbQueryCallback", "shapeQueryCallback", "pointQueryCallback",
           "m_gravity", "m_aabb"},
      Kind::Read);
  // The body count is written as well as read, yet the test compares it after the walk, so the
  // write must leave the true count in place.
  add(wd, {"m_bodyCount", "m_allowSleep", "m_inv_dt0"}, Kind::ReadWrite);
  // These belong to the class and not to one world, so what the rows leave in them outlives the
  // scene. Whoever walks the table has to save and restore them.
  add(wd, {"m_warmStarting", "m_continuousPhysics"}, Kind::StaticReadWrite);
  add(wd, {"s_backupA", "s_backupB", "s_xf", "s_jointColor"}, Kind::StaticReadWrite);
  add(wd, {"s_timestep2", "s_timestep", "e_newFixture", "e_locked"}, Kind::StaticRead);
  add(wd, {"validate", "getProxyCount", "getBodyCount", "getJointCount", "getContactCount", "getGravity",
           "getScreenBounds", "getGroundBody", "getBodyList", "getJointList", "getContactList", "isLocked",
           "clearForces"},
      Kind::Call);
  auto bodyDef = core::make<B2BodyDef>();
  // Stands clear of the ground, which ends at x = 5, so the new body does not start inside
  // anything.
  bodyDef->position->set(6, -1);
  auto jointDef = core::make<box2D::dynamics::joints::B2RevoluteJointDef>();
  // Pins the box to the ground at the height where they meet, y = -0.5.
  jointDef->initialize(s.ground, s.body, B2Vec2(0, -0.5));
  const Dynamic world(s.scene.world);
  // Creation comes before stepping and destruction after it. The drawer is set before the drawing
  // rows that need it, and the controllers are out again before the world steps. The hinge goes
  // before toDestroy, because destroying a body also destroys its joints and the destroyJoint row
  // would be left with a joint already gone. Bodies and joints each gain one and lose one here, so
  // only the body split off earlier raises a count. Gravity of 9 is still in force when the test
  // steps the world again.
  rows.insert(rows.end(), {
      {wd, "setWarmStarting", Kind::StaticCall, {Dynamic(true)}},
      {wd, "setContinuousPhysics", Kind::StaticCall, {Dynamic(false)}},
      {wd, "createBody", Kind::Call, {Dynamic(bodyDef)}},
      {wd, "createJoint", Kind::Call, {Dynamic(jointDef)}},
      {wd, "addController", Kind::Call, {Dynamic(s.controller)}},
      {wd, "createController", Kind::Call, {Dynamic(s.made)}},
      {wd, "removeController", Kind::Call, {Dynamic(s.controller)}},
      {wd, "destroyController", Kind::Call, {Dynamic(s.made)}},
      {wd, "setDestructionListener", Kind::Call, {Dynamic(core::make<box2D::dynamics::B2DestructionListener>())}},
      {wd, "setContactFilter", Kind::Call, {Dynamic(core::make<box2D::dynamics::B2ContactFilter>())}},
      {wd, "setContactListener", Kind::Call, {Dynamic(core::make<B2ContactListener>())}},
      {wd, "setDebugDraw", Kind::Call, {Dynamic(s.draw)}},
      {wd, "setBroadPhase", Kind::Call, {broadPhase}},
      {wd, "setGravity", Kind::Call, {dynamicsVec(0, 9)}},
      {wd, "setScreenBounds", Kind::Call, {box}},
      {wd, "queryAABB", Kind::Call, {yes, box}},
      {wd, "queryShape", Kind::Call, {yes, Dynamic(B2PolygonShape::asBox(1, 1)), xf}},
      {wd, "queryPoint", Kind::Call, {yes, dynamicsVec(0, -1)}},
      {wd, "rayCast", Kind::Call, {none, dynamicsVec(-5, -1), dynamicsVec(5, -1)}},
      {wd, "rayCastOne", Kind::Call, {dynamicsVec(-5, -1), dynamicsVec(5, -1)}},
      {wd, "rayCastAll", Kind::Call, {dynamicsVec(-5, -1), dynamicsVec(5, -1)}},
      {wd, "step", Kind::Call, {Dynamic(0.01), Dynamic(3), Dynamic(3)}},
      {wd, "solve", Kind::Call, {step}},
      {wd, "solveTOI", Kind::Call, {step}},
      {wd, "drawDebugData", Kind::Call},
      {wd, "drawShape", Kind::Call, {Dynamic(B2PolygonShape::asBox(1, 1)), xf, color}},
      {wd, "drawJoint", Kind::Call, {obj(s.hinge)}},
      {wd, "destroyJoint", Kind::Call, {obj(s.hinge)}},
      {wd, "destroyBody", Kind::Call, {obj(s.toDestroy)}},
  });
  return rows;
}

// The instance a row of the table is resolved on.
inline bynamerows::InstanceOf dynamicsInstances(DynamicsScene& s) {
  // Captures the scene by reference, so the returned function must not be used after the scene is
  // gone.
  return [&s](const core::Class& cls) -> core::Ref<core::Object> {
    // Classes are matched by address, so only the exact class fits and a derived one would fall
    // through to the end.
    if (&cls == &B2World::staticClass()) return s.scene.world;
    if (&cls == &B2Body::staticClass()) return core::Ref<core::Object>(s.body);
    // The loose fixture and not the box's own, because the fixture rows create and destroy the
    // instance they run on, and the box has to stay whole for the body and world rows.
    if (&cls == &B2Fixture::staticClass()) return s.loose;
    // The head contact is looked up again on each request, so rows that add or destroy contacts do
    // not leave a stale one here.
    if (&cls == &box2D::dynamics::contacts::B2Contact::staticClass())
      return core::Ref<core::Object>(s.contact());
    if (&cls == &box2D::dynamics::B2Island::staticClass()) return s.island;
    if (&cls == &box2D::dynamics::B2ContactManager::staticClass()) return s.scene.world->m_contactManager;
    if (&cls == &box2D::dynamics::B2DebugDraw::staticClass()) return s.draw;
    // The seven classes the table names are all matched above. Another class gets a new object on
    // each request, so nothing one row writes would be seen by the next.
    return cls.createInstance({});
  };
}

}  // namespace box2d_test
