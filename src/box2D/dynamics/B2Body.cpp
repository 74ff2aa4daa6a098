/*
 * Builds a rigid body, derives its mass, centre and inertia from its fixtures, and moves it by
 * forces, impulses or direct placement. The pose is kept twice, as m_xf for the body origin and
 * m_sweep for the centre of mass, and code that changes one has to bring the other along. Fixture
 * changes go through the world's contact manager, which destroys contacts and gives access to the
 * broad phase, and then renew the mass. Creating, destroying or merging fixtures and placing the
 * body do nothing while the world is locked.
 */
#include "box2D/dynamics/B2Body.h"

#include <cmath>

#include "box2D/collision/B2DynamicTreeBroadPhase.h"
#include "box2D/collision/shapes/B2EdgeShape.h"
#include "box2D/collision/shapes/B2MassData.h"
#include "box2D/collision/shapes/B2Shape.h"
#include "box2D/common/B2Settings.h"
#include "box2D/common/math/B2Math.h"
#include "box2D/dynamics/B2BodyDef.h"
#include "box2D/dynamics/B2ContactManager.h"
#include "box2D/dynamics/B2Fixture.h"
#include "box2D/dynamics/B2FixtureDef.h"
#include "box2D/dynamics/B2World.h"
#include "box2D/dynamics/contacts/B2Contact.h"
#include "box2D/dynamics/contacts/B2ContactEdge.h"
#include "box2D/dynamics/joints/B2Joint.h"
#include "box2D/dynamics/joints/B2JointEdge.h"
#include "box2D/common/ByName.h"
#include "box2D/dynamics/ByNameOwner.h"
#include "box2D/dynamics/controllers/B2ControllerEdge.h"
#include "core/ClassBuilder.h"
#include "core/ThrownString.h"

namespace box2D::dynamics {

using collision::shapes::B2MassData;
using common::B2Settings;
using common::math::B2Math;
using common::math::B2Transform;
using common::math::B2Vec2;

// Scratch space shared by all bodies: synchronizeFixtures refills it on each call, so its contents
// must not be relied on afterwards, and two threads may not synchronise bodies at the same time.
B2Transform B2Body::s_xf1;

// The pose is set before the sweep because the sweep's centre is computed from m_xf. Position is
// reached through a pointer in the definition and copied, so the body does not follow later
// changes to the definition.
B2Body::B2Body(const B2BodyDef& bd, B2World* world) {
  if (bd.bullet) m_flags |= e_bulletFlag;
  if (bd.fixedRotation) m_flags |= e_fixedRotationFlag;
  if (bd.allowSleep) m_flags |= e_allowSleepFlag;
  if (bd.awake) m_flags |= e_awakeFlag;
  if (bd.active) m_flags |= e_activeFlag;
  if (bd.ignoreGravity) m_flags |= e_ignoreGravityFlag;
  m_world = world;
  m_xf.position = *bd.position;
  m_xf.R.set(bd.angle);
  m_rotationAngle = bd.angle;
  // The first column of a rotation matrix is (cos, sin), so both are read back from R instead of
  // being computed again; at angle 0 they are 1 and 0. They belong to m_rotationAngle, and the
  // three must change together.
  m_rotationCos = m_xf.R.col1.x;
  m_rotationSin = m_xf.R.col1.y;
  m_sweep.localCenter.setZero();
  m_sweep.t0 = 1.0;
  m_sweep.a0 = m_sweep.a = bd.angle;
  // The local centre is still zero, so the centre of mass starts at the body's position. Equal
  // start and end values leave no motion to sweep.
  m_sweep.c = B2Math::mulX(m_xf, m_sweep.localCenter);
  m_sweep.c0 = m_sweep.c;
  m_linearVelocity = bd.linearVelocity;
  m_angularVelocity = bd.angularVelocity;
  m_linearDamping = bd.linearDamping;
  m_angularDamping = bd.angularDamping;
  m_type = bd.type;
  // A dynamic body can respond to impulses before it has a fixture; resetMassData falls back to
  // the same mass of 1.
  if (m_type == b2_dynamicBody) {
    m_mass = 1.0;
    m_invMass = 1.0;
  }
  m_inertiaScale = bd.inertiaScale;
  m_userData = bd.userData;
  groupID = bd.groupID;
}

B2Body::~B2Body() {
  // Unchain the fixtures one by one rather than through nested releases; a fixture a
  // script still holds no longer names the body.
  while (m_fixtureList) {
    // The rest of the chain is held here before the link to it is cleared; otherwise clearing
    // m_next could free the remaining fixtures.
    core::Ref<B2Fixture> next = m_fixtureList->m_next;
    m_fixtureList->m_next = nullptr;
    m_fixtureList->m_body = nullptr;
    m_fixtureList = next;
  }
  // The controllers list their memberships of this body: each leaves before the body goes.
  while (m_controllerList) m_controllerList->unlink();
  // The pointer is tested directly because world() throws on null, and an exception leaving a
  // destructor ends the program.
  if (m_world) m_world->forgetBody(this);
}

// Turns a missing world into a thrown string, so the methods below can use the reference without a
// null test of their own.
B2World& B2Body::world() const {
  if (!m_world) throw core::ThrownString("Null Object Reference");
  return *m_world;
}

// Returns null when the world is locked or the definition has no shape. Otherwise the body's list
// holds the fixture and the caller gets a borrowed pointer, so a caller that wants it to outlast
// the body must take its own reference.
B2Fixture* B2Body::createFixture(const B2FixtureDef& def) {
  if (world().isLocked()) return nullptr;
  if (!def.shape) return nullptr;
  auto fixture = core::make<B2Fixture>();
  fixture->create(this, m_xf, def);
  // Fixtures of an inactive body stay out of the broad phase; setActive(true) creates their
  // proxies later.
  if (m_flags & e_activeFlag) fixture->createProxy(*world().m_contactManager->m_broadPhase, m_xf);
  fixture->m_next = m_fixtureList;
  m_fixtureList = fixture;
  ++m_fixtureCount;
  fixture->m_body = this;
  // A fixture without density adds no mass, so the totals stand as they are, including values
  // given through setMassData.
  if (fixture->m_density > 0.0) resetMassData();
  // Leaves a mark for the world that a fixture was added; this method itself starts no search for
  // contacts.
  world().m_flags |= B2World::e_newFixture;
  return fixture.get();
}

// The definition lives only for this call; apart from shape and density, the fixture gets the
// definition's default values.
B2Fixture* B2Body::createFixture2(const core::Ref<collision::shapes::B2Shape>& shape, double density) {
  auto def = core::make<B2FixtureDef>();
  def->shape = shape;
  def->density = density;
  return createFixture(*def);
}

// Unlinks the fixture first, then destroys the contacts that name it, its proxy and its own data.
// A fixture that is not in this body's list is left untouched.
void B2Body::DestroyFixture(B2Fixture* fixture) {
  if (world().isLocked() || !fixture) return;
  // The list may hold the last reference, and the fixture is still used after it has been
  // unlinked.
  core::Ref<B2Fixture> keep(fixture);
  B2Fixture* prev = nullptr;
  B2Fixture* node = m_fixtureList.get();
  while (node && node != fixture) {
    prev = node;
    node = node->m_next.get();
  }
  if (!node) return;  // not on this body
  if (prev)
    prev->m_next = fixture->m_next;
  else
    m_fixtureList = fixture->m_next;

  contacts::B2ContactEdge* edge = m_contactList;
  while (edge) {
    contacts::B2Contact* c = edge->contact;
    // The next edge is read before the contact is destroyed, because an edge belongs to its
    // contact and cannot be followed afterwards.
    edge = edge->next;
    if (c->m_fixtureA == fixture || c->m_fixtureB == fixture) world().m_contactManager->destroy(c);
  }
  if (m_flags & e_activeFlag) fixture->destroyProxy(*world().m_contactManager->m_broadPhase);
  fixture->destroy();
  fixture->m_body = nullptr;
  fixture->m_next = nullptr;
  --m_fixtureCount;
  // Runs whatever the density was, so it also replaces mass values that were set by hand.
  resetMassData();
}

// Moves the centre of mass within the body while the body origin stays where it is. The linear
// velocity is that of the centre, so a spinning body needs a correction to keep the same overall
// motion: at angular velocity 2, moving the centre from (0, 0) to (1, 0) adds (0, 2).
void B2Body::moveCenterTo(const B2Vec2& center) {
  // Copied before c is overwritten, since the correction depends on how far the centre moved.
  const B2Vec2 oldCenter = m_sweep.c;
  m_sweep.localCenter = center;
  m_sweep.c0 = B2Math::mulX(m_xf, m_sweep.localCenter);
  m_sweep.c = m_sweep.c0;
  m_linearVelocity.x += m_angularVelocity * -(m_sweep.c.y - oldCenter.y);
  m_linearVelocity.y += m_angularVelocity * (m_sweep.c.x - oldCenter.x);
}

// Sums the fixtures' masses, averages their centres by mass and moves the inertia to the common
// centre. With mass 1 at (0, 0) and mass 3 at (4, 0), the mass is 4 and the centre is (12 / 4, 0)
// = (3, 0).
void B2Body::resetMassData() {
  m_mass = 0.0;
  m_invMass = 0.0;
  m_I = 0.0;
  m_invI = 0.0;
  m_sweep.localCenter.setZero();
  // Static and kinematic bodies leave with zero mass, inertia and inverses, whatever the density
  // of their fixtures.
  if (m_type == b2_staticBody || m_type == b2_kinematicBody) return;

  B2Vec2 center;
  B2MassData massData;
  for (B2Fixture* f = m_fixtureList.get(); f; f = f->m_next.get()) {
    if (f->m_density == 0.0) continue;
    f->getMassData(massData);
    m_mass += massData.mass;
    center.x += massData.center.x * massData.mass;
    center.y += massData.center.y * massData.mass;
    m_I += massData.I;
  }
  if (m_mass > 0.0) {
    m_invMass = 1.0 / m_mass;
    center.x *= m_invMass;
    center.y *= m_invMass;
  } else {
    // A dynamic body whose fixtures have no mass gets mass 1, so it still reacts to forces and its
    // inverse mass stays finite.
    m_mass = 1.0;
    m_invMass = 1.0;
  }
  if (m_I > 0.0 && (m_flags & e_fixedRotationFlag) == 0) {
    // The fixtures' inertias are taken about the body origin; the parallel-axis theorem brings the
    // sum to the centre of mass. For a total of 50, mass 4 and centre (3, 0), that gives 50 - 4 *
    // 9 = 14, before the scale is applied.
    m_I -= m_mass * (center.x * center.x + center.y * center.y);
    m_I *= m_inertiaScale;
    B2Settings::b2Assert(m_I > 0.0);
    m_invI = 1.0 / m_I;
  } else {
    // A zero inverse inertia is how fixed rotation works: applyImpulse multiplies by it, so an
    // off-centre impulse moves the body without turning it.
    m_I = 0.0;
    m_invI = 0.0;
  }
  moveCenterTo(center);
}

// Overrides the mass worked out from the fixtures, but only until the next resetMassData, which
// adding a fixture with density, changing the type or fixing the rotation will trigger. The given
// inertia is about the body origin, and m_inertiaScale is not applied to it.
void B2Body::setMassData(const B2MassData& massData) {
  B2Settings::b2Assert(!world().isLocked());
  if (m_type != b2_dynamicBody) return;
  m_invI = 0.0;
  m_I = 0.0;
  // Zero or negative mass becomes 1, so the division that follows is defined.
  m_mass = massData.mass > 0.0 ? massData.mass : 1.0;
  m_invMass = 1.0 / m_mass;
  if (massData.I > 0.0 && (m_flags & e_fixedRotationFlag) == 0) {
    m_I = massData.I - m_mass * (massData.center.x * massData.center.x + massData.center.y * massData.center.y);
    m_invI = 1.0 / m_I;
  }
  moveCenterTo(massData.center);
}

// The inertia handed out is about the centre of mass, whereas setMassData expects it about the
// body origin; the two agree only when the local centre is (0, 0).
void B2Body::getMassData(B2MassData& data) const {
  data.mass = m_mass;
  data.I = m_I;
  data.center = m_sweep.localCenter;
}

// The new type is stored first because resetMassData chooses by it. A body that becomes static
// also loses its velocity, and pending force and torque are dropped for every type.
void B2Body::setType(int32_t type) {
  if (m_type == type) return;
  m_type = type;
  resetMassData();
  if (m_type == b2_staticBody) {
    m_linearVelocity.setZero();
    m_angularVelocity = 0.0;
  }
  setAwake(true);
  m_force.setZero();
  m_torque = 0.0;
  // Whether two bodies collide depends on their types, as shouldCollide shows, so existing
  // contacts are marked to be filtered again.
  for (contacts::B2ContactEdge* ce = m_contactList; ce; ce = ce->next) ce->contact->flagForFiltering();
}

// An inactive body keeps its fixtures but has no proxies and no contacts. Setting the state it
// already has returns early, which prevents a second proxy for the same fixture.
void B2Body::setActive(bool flag) {
  if (flag == isActive()) return;
  auto& broadPhase = *world().m_contactManager->m_broadPhase;
  if (flag) {
    m_flags |= e_activeFlag;
    for (B2Fixture* f = m_fixtureList.get(); f; f = f->m_next.get()) f->createProxy(broadPhase, m_xf);
  } else {
    m_flags &= ~e_activeFlag;
    for (B2Fixture* f = m_fixtureList.get(); f; f = f->m_next.get()) f->destroyProxy(broadPhase);
    contacts::B2ContactEdge* ce = m_contactList;
    while (ce) {
      contacts::B2Contact* c = ce->contact;
      // Step on before destroying: the edge goes with its contact.
      ce = ce->next;
      world().m_contactManager->destroy(c);
    }
    m_contactList = nullptr;
  }
}

// Both directions restart the sleep timer. Falling asleep also clears velocity, force and torque,
// so nothing left over moves the body when it is woken.
void B2Body::setAwake(bool flag) {
  if (flag) {
    m_flags |= e_awakeFlag;
    m_sleepTime = 0.0;
  } else {
    m_flags &= ~e_awakeFlag;
    m_sleepTime = 0.0;
    m_linearVelocity.setZero();
    m_angularVelocity = 0.0;
    m_force.setZero();
    m_torque = 0.0;
  }
}

// Forbidding sleep wakes the body too, as one already asleep would otherwise stay so.
void B2Body::setSleepingAllowed(bool flag) {
  if (flag) {
    m_flags |= e_allowSleepFlag;
  } else {
    m_flags &= ~e_allowSleepFlag;
    setAwake(true);
  }
}

// The flag decides whether the inertia is kept or zeroed, so the mass data must be worked out
// again after it changes.
void B2Body::setFixedRotation(bool flag) {
  setFlag(e_fixedRotationFlag, flag);
  resetMassData();
}

core::Ref<B2BodyDef> B2Body::getDefinition() {
  auto bd = core::make<B2BodyDef>();
  bd->type = m_type;
  bd->allowSleep = (m_flags & e_allowSleepFlag) == e_allowSleepFlag;
  bd->angle = getAngle();
  bd->angularDamping = m_angularDamping;
  bd->angularVelocity = m_angularVelocity;
  bd->fixedRotation = (m_flags & e_fixedRotationFlag) == e_fixedRotationFlag;
  bd->bullet = (m_flags & e_bulletFlag) == e_bulletFlag;
  bd->awake = (m_flags & e_awakeFlag) == e_awakeFlag;
  bd->linearDamping = m_linearDamping;
  bd->linearVelocity = m_linearVelocity;
  // The definition points at the body's own position instead of copying it, so it follows the
  // body's later moves and must not be used after the body is gone. The velocity, by contrast, is
  // assigned from the current value.
  bd->position = &m_xf.position;
  bd->userData = m_userData;
  return bd;
}

// Reaches only the fixtures now on the body; one added later keeps the friction of its definition.
void B2Body::setFriction(double friction) {
  for (B2Fixture* f = m_fixtureList.get(); f; f = f->m_next.get()) f->m_friction = friction;
}

void B2Body::setBounciness(double restitution) {
  for (B2Fixture* f = m_fixtureList.get(); f; f = f->m_next.get()) f->m_restitution = restitution;
}

// Rotates, then translates. For a body at (10, 5) turned by 90 degrees, the local point (2, 0)
// becomes (0, 2) and then (10, 7).
B2Vec2 B2Body::getWorldPoint(const B2Vec2& localPoint) const {
  const auto& A = m_xf.R;
  return B2Vec2(A.col1.x * localPoint.x + A.col2.x * localPoint.y + m_xf.position.x,
                A.col1.y * localPoint.x + A.col2.y * localPoint.y + m_xf.position.y);
}

// A direction has no place, so only the rotation applies and the position is left out.
B2Vec2 B2Body::getWorldVector(const B2Vec2& localVector) const { return B2Math::mulMV(m_xf.R, localVector); }

// The result is lent from the vector pool, unlike those of the neighbouring conversions, so a
// caller that keeps it must copy it.
B2Vec2* B2Body::getLocalPoint(const B2Vec2& worldPoint) const { return B2Math::mulXT(m_xf, worldPoint); }

B2Vec2 B2Body::getLocalVector(const B2Vec2& worldVector) const { return B2Math::mulTMV(m_xf.R, worldVector); }

// Velocity of the centre plus the part due to spin. With velocity (1, 0), angular velocity 2 and
// the centre at (0, 0), the point (0, 3) moves at (1 - 2 * 3, 0) = (-5, 0).
B2Vec2 B2Body::getLinearVelocityFromWorldPoint(const B2Vec2& worldPoint) const {
  return B2Vec2(m_linearVelocity.x - m_angularVelocity * (worldPoint.y - m_sweep.c.y),
                m_linearVelocity.y + m_angularVelocity * (worldPoint.x - m_sweep.c.x));
}

B2Vec2 B2Body::getLinearVelocityFromLocalPoint(const B2Vec2& localPoint) const {
  return getLinearVelocityFromWorldPoint(getWorldPoint(localPoint));
}

// Places the body at once instead of moving it there: transform, sweep, proxies and contacts are
// all brought up to date, while the velocities stay as they are.
void B2Body::setPositionAndAngle(const B2Vec2& position, double angle) {
  if (world().isLocked()) return;
  const B2Vec2 p = position;  // the argument may be this body's own vector
  m_xf.R.set(angle);
  m_xf.position = p;
  m_sweep.c = B2Math::mulX(m_xf, m_sweep.localCenter);
  // Start and end of the sweep are made equal, so the jump does not count as motion to be swept.
  m_sweep.c0 = m_sweep.c;
  m_sweep.a0 = m_sweep.a = angle;
  auto& broadPhase = *world().m_contactManager->m_broadPhase;
  // The same transform is passed as start and end, so the fixtures are given the new place alone
  // and not the path from the old one.
  for (B2Fixture* f = m_fixtureList.get(); f; f = f->m_next.get()) f->synchronize(broadPhase, m_xf, m_xf);
  world().m_contactManager->findNewContacts();
}

void B2Body::setPosition(const B2Vec2& position) { setPositionAndAngle(position, getAngle()); }

void B2Body::setAngle(double angle) { setPositionAndAngle(m_xf.position, angle); }

// Only the angle is taken from the matrix, and R is rebuilt from it, so the body's own matrix is a
// rotation even if the given one is not quite.
void B2Body::setTransform(const B2Transform& xf) { setPositionAndAngle(xf.position, xf.getAngle()); }

// Moves the transform and the sweep's centre but leaves the proxies and contacts alone; they match
// the new place only after the fixtures are synchronised. The angle is unchanged.
void B2Body::setPositionFast(const B2Vec2& position) {
  if (world().isLocked()) return;
  m_xf.position = position;
  m_sweep.c = B2Math::mulX(m_xf, m_sweep.localCenter);
  m_sweep.c0 = m_sweep.c;
}

// Adds to the running totals and leaves the velocity alone. The torque is the lever arm crossed
// with the force: (0, 10) applied 2 to the right of the centre adds 2 * 10 = 20. Bodies that are
// not dynamic ignore it, and a sleeping one is woken first, since setAwake(false) had cleared the
// totals.
void B2Body::applyForce(const B2Vec2& force, const B2Vec2& point) {
  if (m_type != b2_dynamicBody) return;
  if (!isAwake()) setAwake(true);
  m_force.x += force.x;
  m_force.y += force.y;
  m_torque += (point.x - m_sweep.c.x) * force.y - (point.y - m_sweep.c.y) * force.x;
}

void B2Body::applyTorque(double torque) {
  if (m_type != b2_dynamicBody) return;
  if (!isAwake()) setAwake(true);
  m_torque += torque;
}

// Changes the velocity at once, with no time step involved: with mass 2, an impulse of (4, 0) adds
// (2, 0). An impulse through the centre of mass has no lever arm and adds no spin.
void B2Body::applyImpulse(const B2Vec2& impulse, const B2Vec2& point) {
  if (m_type != b2_dynamicBody) return;
  if (!isAwake()) setAwake(true);
  m_linearVelocity.x += m_invMass * impulse.x;
  m_linearVelocity.y += m_invMass * impulse.y;
  m_angularVelocity += m_invI * ((point.x - m_sweep.c.x) * impulse.y - (point.y - m_sweep.c.y) * impulse.x);
}

void B2Body::synchronizeFixtures() { synchronizeFixtures(*world().m_contactManager->m_broadPhase); }

// Rebuilds the transform the body had at the start of its sweep and hands it to the fixtures
// together with the current one, so both ends of the motion are known to the broad phase.
void B2Body::synchronizeFixtures(collision::IBroadPhase& broadPhase) {
  B2Transform& xf1 = s_xf1;
  // By bits, as synchronizeTransform's cache: the step's starting angle is mostly a0.
  if (std::bit_cast<uint64_t>(m_sweep.a0) == std::bit_cast<uint64_t>(m_startAngle)) {
    // The sine and cosine stored for the starting angle are used again to save computing them. A
    // mismatch in bits, such as 0.0 against -0.0, only leads to the slower branch.
    xf1.R.col1.set(m_startCos, m_startSin);
    xf1.R.col2.set(-m_startSin, m_startCos);
  } else {
    xf1.R.set(m_sweep.a0);
  }
  const auto& R = xf1.R;
  const auto& v = m_sweep.localCenter;
  // The sweep stores the centre of mass, so the origin is found by taking the rotated local centre
  // away: centre (5, 0) with local centre (1, 0) at angle 0 gives (4, 0).
  xf1.position.x = m_sweep.c0.x - (R.col1.x * v.x + R.col2.x * v.y);
  xf1.position.y = m_sweep.c0.y - (R.col1.y * v.x + R.col2.y * v.y);
  for (B2Fixture* f = m_fixtureList.get(); f; f = f->m_next.get()) f->synchronize(broadPhase, xf1, m_xf);
}

// Moves the start of the sweep to time t and then makes the end equal to it, which drops the
// motion that remained; m_xf is renewed last, from the new end.
void B2Body::advance(double t) {
  m_sweep.advance(t);
  m_sweep.c = m_sweep.c0;
  m_sweep.a = m_sweep.a0;
  synchronizeTransform();
}

// At least one of the two must be dynamic. After that, a single joint between them that forbids
// collision is enough, even if others allow it. The other body must not be null.
bool B2Body::shouldCollide(const B2Body* other) const {
  if (m_type != b2_dynamicBody && other->m_type != b2_dynamicBody) return false;
  for (joints::B2JointEdge* jn = m_jointList; jn; jn = jn->next) {
    if (jn->other == other && !jn->joint->m_collideConnected) return false;
  }
  return true;
}

namespace {
// Takes a fixture that is about to change bodies out of the contact pipeline:
// its contacts go while their edges still sit in the lists of the body that
// holds it (each ended contact is reported to its owners), and it leaves the
// broad phase. Contacts left in the old body's lists would name a fixture of
// another body, and outlive it when that body is destroyed.
void releaseMovingFixture(B2Body& holder, B2Fixture& f, B2ContactManager& contacts) {
  for (contacts::B2ContactEdge* edge = holder.getContactList(); edge;) {
    contacts::B2ContactEdge* next = edge->next;
    contacts::B2Contact* c = edge->contact;
    if (c->m_fixtureA == &f || c->m_fixtureB == &f) contacts.destroy(c);
    edge = next;
  }
  f.destroyProxy(*contacts.m_broadPhase);
}

// A moved fixture enters the broad phase again on its new body, when that
// body is active, so the next search pairs it anew.
void enterMovedFixture(B2Body& body, B2Fixture& f, B2ContactManager& contacts) {
  if (body.isActive() && !f.m_proxy) f.createProxy(*contacts.m_broadPhase, body.getTransform());
}
}  // namespace

// Moves the fixtures the callback accepts to a new body with the same pose, so their local shapes
// need no change. It returns null, with nothing moved, when the world makes no body. Of a list A,
// B, C with B and C accepted, this body keeps A and the new one lists C, B, because each is put in
// front.
B2Body* B2Body::split(const core::Function& callback) {
  // Saved now because resetMassData later shifts both the centre and the linear velocity.
  const B2Vec2 linearVelocity = m_linearVelocity;
  const double angularVelocity = m_angularVelocity;
  const B2Vec2 center = m_sweep.c;
  auto def = getDefinition();
  B2Body* body2 = world().createBody(*def);
  if (!body2) return nullptr;
  B2ContactManager& contacts = *world().m_contactManager;

  B2Fixture* prev = nullptr;
  B2Fixture* f = m_fixtureList.get();
  while (f) {
    // Keeps the fixture alive through the callback and while it belongs to neither list.
    core::Ref<B2Fixture> keep(f);
    // Read before the callback runs, so the callback must not remove or reorder this body's
    // fixtures.
    B2Fixture* next = f->m_next.get();
    const core::Dynamic accepted = callback(core::Dynamic(static_cast<const core::Object*>(f)));
    if (accepted.toBool()) {
      // Has to come before the move, while the contact edges can still be found in this body's
      // list.
      releaseMovingFixture(*this, *f, contacts);
      // Holds the rest of the list, which the fixture's m_next would otherwise release when it is
      // pointed at the new body's list.
      core::Ref<B2Fixture> nextRef = f->m_next;
      if (prev)
        prev->m_next = nextRef;
      else
        m_fixtureList = nextRef;
      --m_fixtureCount;
      f->m_next = body2->m_fixtureList;
      body2->m_fixtureList = keep;
      ++body2->m_fixtureCount;
      f->m_body = body2;
      enterMovedFixture(*body2, *f, contacts);
    } else {
      // Only a fixture that stays becomes the predecessor; after a move, prev already links to the
      // next one.
      prev = f;
    }
    f = next;
  }

  // Both centres must be final before the velocities are worked out from them.
  resetMassData();
  body2->resetMassData();
  const B2Vec2 center1 = m_sweep.c;
  const B2Vec2 center2 = body2->m_sweep.c;
  // Each part takes the velocity its new centre had in the undivided body. Spinning at 2 about (0,
  // 0) with no linear velocity, centres at (-1, 0) and (1, 0) get (0, -2) and (0, 2).
  const B2Vec2 velocity1(linearVelocity.x - angularVelocity * (center1.y - center.y),
                         linearVelocity.y + angularVelocity * (center1.x - center.x));
  const B2Vec2 velocity2(linearVelocity.x - angularVelocity * (center2.y - center.y),
                         linearVelocity.y + angularVelocity * (center2.x - center.x));
  // These replace the values left by resetMassData. For the new body that correction was measured
  // from its origin, where its centre began, and not from the old common centre.
  setLinearVelocity(velocity1);
  body2->setLinearVelocity(velocity2);
  setAngularVelocity(angularVelocity);
  body2->setAngularVelocity(angularVelocity);
  synchronizeFixtures();
  body2->synchronizeFixtures();
  return body2;
}

// Takes over the other body's fixtures; the other body itself stays in the world. Fixtures keep
// their local coordinates, so they stay in place only when both bodies share a pose, as they do
// straight after a split. The other body must not be null.
void B2Body::merge(B2Body* other) {
  // As a split, nothing moves while the world steps: the step walks the
  // contacts a move takes away.
  if (world().isLocked() || other == this) return;
  B2ContactManager& contacts = *world().m_contactManager;
  B2Fixture* f = other->m_fixtureList.get();
  while (f) {
    core::Ref<B2Fixture> keep(f);
    B2Fixture* next = f->m_next.get();
    releaseMovingFixture(*other, *f, contacts);
    --other->m_fixtureCount;
    f->m_next = m_fixtureList;
    m_fixtureList = keep;
    ++m_fixtureCount;
    f->m_body = this;
    enterMovedFixture(*this, *f, contacts);
    f = next;
  }
  other->m_fixtureList = nullptr;
  resetMassData();
  synchronizeFixtures();
}

// Joins the end of s1 to the start of s2. It returns the angle of s2, so a chain can be linked by
// passing each result as angle1 of the next call.
double B2Body::connectEdges(collision::shapes::B2EdgeShape& s1, collision::shapes::B2EdgeShape& s2, double angle1) {
  const B2Vec2 dirA = s1.getDirectionVector();
  const B2Vec2 dirB = s2.getDirectionVector();
  const B2Vec2 normalB = s2.getNormalVector();
  const B2Vec2 vertexB = s2.getVertex1();
  const double angle2 = std::atan2(dirB.y, dirB.x);
  // Half the turn between the edges sets how far the core corner slides along s2. For a turn from
  // 0 to 90 degrees, tan(45 degrees) is 1, so the corner is shifted by b2_toiSlop * (dirB -
  // normalB).
  const double coreOffset = std::tan((angle2 - angle1) * 0.5);
  const B2Vec2 core(B2Settings::b2_toiSlop * (coreOffset * dirB.x - normalB.x) + vertexB.x,
                    B2Settings::b2_toiSlop * (coreOffset * dirB.y - normalB.y) + vertexB.y);
  B2Vec2 cornerDir(dirA.x + dirB.x, dirA.y + dirB.y);
  // The sum of two unit directions points along their bisector. If the edges double straight back
  // the sum is zero, and normalize leaves it unchanged.
  cornerDir.normalize();
  const bool convex = B2Math::dot(dirA, normalB) > 0.0;
  // Both edges get the same corner, direction and convexity, so they agree about the joint from
  // either side.
  s1.setNextEdge(core::Ref<collision::shapes::B2EdgeShape>(&s2), core, cornerDir, convex);
  s2.setPrevEdge(core::Ref<collision::shapes::B2EdgeShape>(&s1), core, cornerDir, convex);
  return angle2;
}


DD_DEFINE_CLASS(B2Body, "box2D.dynamics.B2Body")

namespace {
// A by-name handle to a joint edge, inside its joint, which it keeps alive.
core::Dynamic jointEdgeHandle(joints::B2JointEdge* edge) {
  // A missing edge, or one not attached to a joint, gives scripts an empty value.
  if (!edge || !edge->joint) return core::Dynamic();
  return common::ByName::view(*edge->joint, *edge);
}
}  // namespace

void B2Body::registerClass() {
  using common::ByName;
  using A = core::Args;
  using D = core::Dynamic;
  // Methods with plain arguments are bound directly; those that take or return vectors, shapes or
  // edges go through lambdas that convert at the boundary.
  core::ClassBuilder<B2Body> b(staticClass());
  b.field("m_flags", &B2Body::m_flags)
      .field("m_type", &B2Body::m_type)
      .field("m_islandIndex", &B2Body::m_islandIndex);
  ByName::objectMember(b, "m_xf", &B2Body::m_xf);
  ByName::objectMember(b, "m_sweep", &B2Body::m_sweep);
  ByName::objectMember(b, "m_linearVelocity", &B2Body::m_linearVelocity);
  b.field("m_angularVelocity", &B2Body::m_angularVelocity);
  ByName::objectMember(b, "m_force", &B2Body::m_force);
  b.field("m_torque", &B2Body::m_torque)
      .field("m_world", &B2Body::m_world, true)
      // The world list's links are read, never written: a written m_next would free the
      // bodies after it while fixtures, contacts and the broad phase still point at them, or
      // close a loop every step walks forever, and a written m_prev would name a body that
      // the next destroyBody writes through after it may be freed. The world's m_bodyList
      // stays writable: the bodies it unlinks are kept.
      .computed("m_prev", [](const B2Body& o) { return o.m_prev; })
      .computed("m_next", [](const B2Body& o) { return o.m_next.get(); })
      .computed("m_fixtureList", [](const B2Body& o) { return o.m_fixtureList.get(); })
      .field("m_fixtureCount", &B2Body::m_fixtureCount, true)
      .computed("m_controllerList", [](const B2Body& o) { return o.m_controllerList; })
      .computed("m_contactList", [](const B2Body& o) { return contacts::contactEdgeHandle(o.m_contactList); })
      .computed("m_jointList", [](const B2Body& o) { return jointEdgeHandle(o.m_jointList); })
      .field("m_controllerCount", &B2Body::m_controllerCount, true)
      .field("m_mass", &B2Body::m_mass)
      .field("m_invMass", &B2Body::m_invMass)
      .field("m_I", &B2Body::m_I)
      .field("m_invI", &B2Body::m_invI)
      .field("m_inertiaScale", &B2Body::m_inertiaScale)
      .field("m_linearDamping", &B2Body::m_linearDamping)
      .field("m_angularDamping", &B2Body::m_angularDamping)
      .field("m_sleepTime", &B2Body::m_sleepTime)
      .computed(
          "m_userData", [](const B2Body& o) { return ByNameOwner::to(o.m_userData); },
          [](B2Body& o, D v) { o.m_userData = ByNameOwner::from(v); })
      .field("groupID", &B2Body::groupID);
  ByName::objectMember(b, "origin", &B2Body::origin);
  ByName::objectMember(b, "size", &B2Body::size);
  using common::math::B2Transform;
  b.dynamicMethod("createFixture",
                  [](B2Body& o, A a) { return D(static_cast<const core::Object*>(o.createFixture(ByName::object<B2FixtureDef>(a, 0)))); })
      .dynamicMethod("createFixture2",
                     [](B2Body& o, A a) {
                       // Takes a reference to the script's shape, which holds it for the whole
                       // call.
                       core::Ref<collision::shapes::B2Shape> shape(&ByName::object<collision::shapes::B2Shape>(a, 0));
                       return D(static_cast<const core::Object*>(o.createFixture2(shape, ByName::num(a, 1))));
                     })
      .dynamicMethod("DestroyFixture",
                     [](B2Body& o, A a) {
                       o.DestroyFixture(&ByName::object<B2Fixture>(a, 0));
                       return D();
                     })
      .method("resetMassData", &B2Body::resetMassData)
      .dynamicMethod("setMassData",
                     [](B2Body& o, A a) {
                       o.setMassData(ByName::value<B2MassData>(a, 0));
                       return D();
                     })
      .dynamicMethod("getMassData",
                     [](B2Body& o, A a) {
                       // Fills the object the script passed in, so the result arrives through the
                       // argument and the call returns an empty value.
                       o.getMassData(ByName::value<B2MassData>(a, 0));
                       return D();
                     })
      .method("setType", &B2Body::setType)
      .method("setActive", &B2Body::setActive)
      .method("setAwake", &B2Body::setAwake)
      .method("setSleepingAllowed", &B2Body::setSleepingAllowed)
      .method("setFixedRotation", &B2Body::setFixedRotation)
      .method("getDefinition", &B2Body::getDefinition)
      .dynamicMethod("getTransform", [](B2Body& o, A) { return ByName::view(o, o.m_xf); })
      .dynamicMethod("getPosition", [](B2Body& o, A) { return ByName::view(o, o.m_xf.position); })
      .method("getAngle", &B2Body::getAngle)
      .dynamicMethod("getWorldCenter", [](B2Body& o, A) { return ByName::view(o, o.m_sweep.c); })
      .dynamicMethod("getLocalCenter", [](B2Body& o, A) { return ByName::view(o, o.m_sweep.localCenter); })
      .dynamicMethod("getLinearVelocity", [](B2Body& o, A) { return ByName::view(o, o.m_linearVelocity); })
      .dynamicMethod("setLinearVelocity",
                     [](B2Body& o, A a) {
                       o.setLinearVelocity(ByName::value<B2Vec2>(a, 0));
                       return D();
                     })
      .method("getAngularVelocity", &B2Body::getAngularVelocity)
      .method("setAngularVelocity", &B2Body::setAngularVelocity)
      .method("getMass", &B2Body::getMass)
      .method("getInertia", &B2Body::getInertia)
      .method("getLinearDamping", &B2Body::getLinearDamping)
      .method("setLinearDamping", &B2Body::setLinearDamping)
      .method("getAngularDamping", &B2Body::getAngularDamping)
      .method("setAngularDamping", &B2Body::setAngularDamping)
      .method("getType", &B2Body::getType)
      .dynamicMethod("getUserData", [](B2Body& o, A) { return ByNameOwner::to(o.m_userData); })
      .dynamicMethod("setUserData",
                     [](B2Body& o, A a) {
                       // Uses the same conversion as the m_userData property, so a value set one
                       // way can be read back the other.
                       o.m_userData = ByNameOwner::from(core::arg(a, 0));
                       return D();
                     })
      .method("getWorld", &B2Body::getWorld)
      .method("getNext", &B2Body::getNext)
      .method("getFixtureList", &B2Body::getFixtureList)
      .method("getControllerList", &B2Body::getControllerList)
      .dynamicMethod("getContactList", [](B2Body& o, A) { return contacts::contactEdgeHandle(o.m_contactList); })
      .dynamicMethod("getJointList", [](B2Body& o, A) { return jointEdgeHandle(o.m_jointList); })
      .method("isAwake", &B2Body::isAwake)
      .method("isBullet", &B2Body::isBullet)
      .method("isFixedRotation", &B2Body::isFixedRotation)
      .method("isActive", &B2Body::isActive)
      .method("isSleepingAllowed", &B2Body::isSleepingAllowed)
      .method("isPaused", &B2Body::isPaused)
      .method("isIgnoringGravity", &B2Body::isIgnoringGravity)
      .method("isAlwaysActive", &B2Body::isAlwaysActive)
      .method("setBullet", &B2Body::setBullet)
      .method("setPaused", &B2Body::setPaused)
      .method("setIgnoreGravity", &B2Body::setIgnoreGravity)
      .method("setAlwaysActive", &B2Body::setAlwaysActive)
      .method("setFriction", &B2Body::setFriction)
      .method("setBounciness", &B2Body::setBounciness)
      .dynamicMethod("getWorldPoint", [](B2Body& o, A a) { return ByName::wrap(o.getWorldPoint(ByName::value<B2Vec2>(a, 0))); })
      .dynamicMethod("getWorldVector", [](B2Body& o, A a) { return ByName::wrap(o.getWorldVector(ByName::value<B2Vec2>(a, 0))); })
      .dynamicMethod("getLocalPoint", [](B2Body& o, A a) { return ByName::pooled(o.getLocalPoint(ByName::value<B2Vec2>(a, 0))); })
      .dynamicMethod("getLocalVector", [](B2Body& o, A a) { return ByName::wrap(o.getLocalVector(ByName::value<B2Vec2>(a, 0))); })
      .dynamicMethod("getLinearVelocityFromWorldPoint",
                     [](B2Body& o, A a) { return ByName::wrap(o.getLinearVelocityFromWorldPoint(ByName::value<B2Vec2>(a, 0))); })
      .dynamicMethod("getLinearVelocityFromLocalPoint",
                     [](B2Body& o, A a) { return ByName::wrap(o.getLinearVelocityFromLocalPoint(ByName::value<B2Vec2>(a, 0))); })
      .dynamicMethod("setPositionAndAngle",
                     [](B2Body& o, A a) {
                       o.setPositionAndAngle(ByName::value<B2Vec2>(a, 0), ByName::num(a, 1));
                       return D();
                     })
      .dynamicMethod("setPosition",
                     [](B2Body& o, A a) {
                       o.setPosition(ByName::value<B2Vec2>(a, 0));
                       return D();
                     })
      .method("setAngle", &B2Body::setAngle)
      .dynamicMethod("setTransform",
                     [](B2Body& o, A a) {
                       o.setTransform(ByName::value<B2Transform>(a, 0));
                       return D();
                     })
      .dynamicMethod("setPositionFast",
                     [](B2Body& o, A a) {
                       o.setPositionFast(ByName::value<B2Vec2>(a, 0));
                       return D();
                     })
      .dynamicMethod("applyForce",
                     [](B2Body& o, A a) {
                       o.applyForce(ByName::value<B2Vec2>(a, 0), ByName::value<B2Vec2>(a, 1));
                       return D();
                     })
      .method("applyTorque", &B2Body::applyTorque)
      .dynamicMethod("applyImpulse",
                     [](B2Body& o, A a) {
                       o.applyImpulse(ByName::value<B2Vec2>(a, 0), ByName::value<B2Vec2>(a, 1));
                       return D();
                     })
      .method("synchronizeFixtures", static_cast<void (B2Body::*)()>(&B2Body::synchronizeFixtures))
      .method("synchronizeTransform", &B2Body::synchronizeTransform)
      .method("advance", &B2Body::advance)
      .dynamicMethod("shouldCollide", [](B2Body& o, A a) { return D(o.shouldCollide(&ByName::object<B2Body>(a, 0))); })
      .dynamicMethod("split",
                     [](B2Body& o, A a) {
                       auto& fn = ByName::object<core::Function>(a, 0);
                       return D(static_cast<const core::Object*>(o.split(fn)));
                     })
      .dynamicMethod("merge",
                     [](B2Body& o, A a) {
                       o.merge(&ByName::object<B2Body>(a, 0));
                       return D();
                     })
      .dynamicMethod("connectEdges",
                     [](B2Body& o, A a) {
                       return D(o.connectEdges(ByName::object<collision::shapes::B2EdgeShape>(a, 0),
                                               ByName::object<collision::shapes::B2EdgeShape>(a, 1), ByName::num(a, 2)));
                     })
      .staticValue("b2_staticBody", [] { return D(b2_staticBody); })
      .staticValue("b2_kinematicBody", [] { return D(b2_kinematicBody); })
      .staticValue("b2_dynamicBody", [] { return D(b2_dynamicBody); })
      .staticValue("e_islandFlag", [] { return D(e_islandFlag); })
      .staticValue("e_awakeFlag", [] { return D(e_awakeFlag); })
      .staticValue("e_allowSleepFlag", [] { return D(e_allowSleepFlag); })
      .staticValue("e_bulletFlag", [] { return D(e_bulletFlag); })
      .staticValue("e_fixedRotationFlag", [] { return D(e_fixedRotationFlag); })
      .staticValue("e_activeFlag", [] { return D(e_activeFlag); })
      .staticValue("e_ignoreGravityFlag", [] { return D(e_ignoreGravityFlag); })
      .staticValue("e_alwaysActiveFlag", [] { return D(e_alwaysActiveFlag); })
      .staticValue("e_pausedFlag", [] { return D(e_pausedFlag); });
  ByName::staticMember(b, "s_xf1", &s_xf1);
}

}  // namespace box2D::dynamics
