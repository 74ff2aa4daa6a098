/*
 * Runs a 2D rigid-body world: it owns linked lists of bodies, contacts, joints and controllers,
 * moves them forward one time step at a time, and answers box, shape, point and ray queries. A
 * step has the contact manager update the contacts, then solve() groups connected bodies into
 * islands and integrates them, and solveTOI() optionally handles impacts inside the step. While a
 * step runs the world is locked, so bodies can be neither made nor destroyed from callbacks, and
 * joints destroyed then are released at the step's end. The step records, sweep backups and work
 * queue are statics shared by every world. The last part registers the class so scripts can reach
 * it by name.
 */
#include "box2D/dynamics/B2World.h"

#include <algorithm>

#include "box2D/collision/B2AABB.h"
#include "box2D/collision/B2DynamicTreeBroadPhase.h"
#include "box2D/collision/B2RayCastInput.h"
#include "box2D/collision/B2RayCastOutput.h"
#include "box2D/collision/shapes/B2CircleShape.h"
#include "box2D/collision/shapes/B2EdgeShape.h"
#include "box2D/collision/shapes/B2PolygonShape.h"
#include "box2D/collision/shapes/B2Shape.h"
#include "box2D/common/B2Color.h"
#include "box2D/common/B2Settings.h"
#include "box2D/common/ValueRef.h"
#include "box2D/common/math/B2Math.h"
#include "box2D/dynamics/B2Body.h"
#include "box2D/dynamics/B2BodyDef.h"
#include "box2D/dynamics/B2ContactFilter.h"
#include "box2D/dynamics/B2ContactListener.h"
#include "box2D/dynamics/B2ContactManager.h"
#include "box2D/dynamics/B2DebugDraw.h"
#include "box2D/dynamics/B2DestructionListener.h"
#include "box2D/dynamics/B2Fixture.h"
#include "box2D/dynamics/B2Island.h"
#include "box2D/dynamics/contacts/B2Contact.h"
#include "box2D/dynamics/controllers/B2Controller.h"
#include "box2D/dynamics/controllers/B2ControllerEdge.h"
#include "box2D/dynamics/joints/B2Joint.h"
#include "box2D/dynamics/joints/B2JointDef.h"
#include "box2D/dynamics/joints/B2PulleyJoint.h"
#include "core/ThrownString.h"
#include "box2D/common/ByName.h"
#include "core/ClassBuilder.h"

namespace box2D::dynamics {

using collision::B2AABB;
using collision::shapes::B2CircleShape;
using collision::shapes::B2EdgeShape;
using collision::shapes::B2PolygonShape;
using collision::shapes::B2Shape;
using common::B2Color;
using common::B2Settings;
using common::math::B2Math;
using common::math::B2Sweep;
using common::math::B2Transform;
using common::math::B2Vec2;
using contacts::B2Contact;
using contacts::B2ContactEdge;
using controllers::B2Controller;
using joints::B2Joint;
using joints::B2JointEdge;

// Both switches are shared by all worlds, and the constructor sets them again, so making a second
// world also resets what was chosen for the first.
bool B2World::m_warmStarting = true;
bool B2World::m_continuousPhysics = false;
// s_timestep2 is the record of the whole step, filled by step(); s_timestep is the shorter
// sub-step solveTOI() fills for the time left after an impact. They are separate because
// solveTOI() still reads the whole step while it fills the sub-step.
B2TimeStep B2World::s_timestep2;
B2TimeStep B2World::s_timestep;
// Work queue of solveTOI(). It keeps its size between calls, so the entries past the current queue
// are leftovers and mean nothing.
std::vector<B2Body*> B2World::s_queue;
// Where the two bodies of an impact stood before solveTOI() moved them to it, so that the move can
// be undone when the contact turns out to be a sensor or disabled.
B2Sweep B2World::s_backupA;
B2Sweep B2World::s_backupB;
B2Transform B2World::s_xf;
B2Color B2World::s_jointColor(0.5, 0.8, 0.8);

namespace {

// The room of the last world to go: its island, its solver's constraints and its
// search stack. The next world starts with them, so that a scene made again (a level
// entered anew) steps up to the number of contacts it had without growing them again.
// Only room carries over: every step sets the counts it reads before reading.
struct SpareRoom {
  // Null until a world that solely owned its island has gone, and null again once the next world
  // has taken it.
  core::Ref<B2Island> island;
  std::vector<contacts::B2ContactConstraint> constraints;
  std::vector<B2Body*> stack;
};
// The room is made on first use, so it does not depend on the order in which statics of different
// source files are set up.
SpareRoom& spareRoom() {
  static auto* room = new SpareRoom();  // never destroyed: a world may go during exit
  return *room;
}

// Releases a list link by link, so a long list never unwinds through nested releases.
template <class T>
void unchain(core::Ref<T>& head) {
  // The next link is held before the node lets go of it, so when head moves on, the old node is
  // released with an empty m_next and its release stops there. A node somebody else still holds
  // survives, but no longer leads to the rest of the list.
  while (head) {
    core::Ref<T> next = head->m_next;
    head->m_next = nullptr;
    head = next;
  }
}
}  // namespace

// The world keeps the gravity pointer itself, not a copy: the vector must outlive the world or be
// replaced, and a change made to it takes effect at the next solve. If another living world
// already took the spare island, this one makes its own.
B2World::B2World(B2Vec2* gravity, bool doSleep)
    : m_contactManager(core::make<B2ContactManager>()),
      m_island(spareRoom().island ? std::move(spareRoom().island) : core::make<B2Island>()) {
  // Swapping hands this world the grown arrays and leaves its own empty ones as the spare.
  m_contactSolver.m_constraints.swap(spareRoom().constraints);
  s_stack.swap(spareRoom().stack);
  m_warmStarting = true;
  m_continuousPhysics = false;
  m_allowSleep = doSleep;
  m_gravity = gravity;
  m_contactManager->m_world = this;
  auto bd = core::make<B2BodyDef>();
  // The ground body goes through the ordinary createBody(), so it sits in the body list and counts
  // in m_bodyCount like the others. drawJoint() tells it apart by this pointer.
  m_groundBody = createBody(*bd);
}

// Tears down in a fixed order: first the plain pointers that lead back here from bodies, the
// contact manager and controllers, then the contacts, joints, controllers and bodies themselves,
// and last the reusable room. Cutting the pointers first matters because an object held elsewhere
// outlives these lists.
B2World::~B2World() {
  // A body kept alive beyond the world must not reach the contacts that go with it, nor
  // the world itself: every body made here, the ones a by-name write took off the list and
  // the destroyed ones a script still holds included. A broad phase a script still holds
  // keeps no proxy naming a fixture that may go before it; otherwise the broad phase goes
  // with the world, and no fixture keeps naming one of its nodes.
  collision::B2DynamicTreeBroadPhase* broadPhase = m_contactManager ? m_contactManager->m_broadPhase.get() : nullptr;
  // The contact manager's own reference accounts for a count of 1. A higher count on the broad
  // phase, or on the manager through which it can be reached, means somebody can still use it
  // after the world has gone.
  const bool broadPhaseStays = broadPhase && (broadPhase->refCount() > 1 || m_contactManager->refCount() > 1);
  for (B2Body* b : m_madeBodies) {
    b->m_contactList = nullptr;
    b->m_touchingList = nullptr;
    b->m_world = nullptr;
    for (B2Fixture* f = b->m_fixtureList.get(); f; f = f->m_next.get()) {
      if (broadPhaseStays)
        f->destroyProxy(*broadPhase);
      else
        f->m_proxy = nullptr;
    }
  }
  m_madeBodies.clear();
  if (m_contactManager) m_contactManager->m_world = nullptr;  // one a script holds names no world
  // This list also covers controllers that were removed from the world: removeController() clears
  // m_linkedWorld but leaves m_world naming it.
  for (B2Controller* c : m_namingControllers) {
    c->m_world = nullptr;
    c->m_linkedWorld = nullptr;
  }
  m_namingControllers.clear();
  // A listed controller a script holds must not name a neighbour the list's end frees.
  for (B2Controller* c = m_controllerList.get(); c; c = c->m_next.get()) c->m_prev = nullptr;
  // The contacts go back to the pools, which the next world's factory takes over.
  while (m_contactList) {
    // Moving the head out makes c the list's former reference, so a count above 1 below means a
    // holder outside the list. The new head's m_prev is a plain pointer and is cleared before c
    // goes.
    core::Ref<B2Contact> c = std::move(m_contactList);
    m_contactList = std::move(c->m_next);
    if (m_contactList) m_contactList->m_prev = nullptr;
    c->m_prev = nullptr;
    if (c->refCount() > 1)
      c->forgetPair();  // a script holds it: it names none of the fixtures and bodies that go
    else if (m_contactManager)
      m_contactManager->m_contactFactory.retire(std::move(c));
  }
  // Joints that outlive the world are no longer on any world's lists.
  for (B2Joint* j = m_jointList.get(); j; j = j->m_next.get()) j->m_linkedWorld = nullptr;
  unchain(m_jointList);
  unchain(m_controllerList);
  unchain(m_bodyList);
  // The island refers to this world's solver and listener: it forgets them, so that
  // an island that outlives the world (kept as spare room, or held by a script) does
  // not refer to them by name.
  if (m_island) {
    // Clearing drops the bodies, contacts and joints of the last island, which would otherwise
    // still be listed when the next world takes the island over.
    m_island->clear();
    m_island->m_listener = nullptr;
    m_island->m_contactSolver = nullptr;
  }
  // The larger room stays for the next world; an island a script still holds is its own.
  SpareRoom& spare = spareRoom();
  // A count of 1 means this world is the sole holder. The comparison is by allocated slots, not by
  // contacts in use: a spare with room for 40 contacts stays when this world's island has room for
  // 25.
  if (m_island && m_island->refCount() == 1 &&
      (!spare.island || spare.island->m_contacts.size() < m_island->m_contacts.size()))
    spare.island = std::move(m_island);
  // After a swap the smaller array belongs to this world and is freed with it.
  if (spare.constraints.size() < m_contactSolver.m_constraints.size()) spare.constraints.swap(m_contactSolver.m_constraints);
  if (spare.stack.size() < s_stack.size()) spare.stack.swap(s_stack);
}

// Returns null while a step runs. The new body becomes the head of the list, which owns it; the
// returned pointer is borrowed. m_madeBodies also names it, without owning it, so that the
// destructor can find bodies that have left the list.
B2Body* B2World::createBody(const B2BodyDef& def) {
  if (isLocked()) return nullptr;
  auto b = core::make<B2Body>(def, this);
  // The index is taken before the push, so it is the slot the body is about to get: with 3 bodies
  // made so far, the new one gets index 3. forgetBody() relies on it.
  b->m_madeIndex = m_madeBodies.size();
  m_madeBodies.push_back(b.get());
  b->m_prev = nullptr;
  b->m_next = m_bodyList;
  // The old head's back link is set before m_bodyList is replaced, while the old head can still be
  // reached through it.
  if (m_bodyList) m_bodyList->m_prev = b.get();
  m_bodyList = b;
  ++m_bodyCount;
  return b.get();
}

// Takes the body apart from the outside in: joints, controllers, contacts, fixtures, and last its
// place in the list. The destruction listener hears of each joint and fixture before it is
// destroyed, while it is still attached.
void B2World::destroyBody(B2Body* b) {
  // Another world's body, or one destroyed before, is left alone: its links name bodies
  // that may be gone, and its proxies are not in this broad phase.
  if (isLocked() || !b || b->m_world != this || b->m_destroyed) return;
  // Set before the listener is called, so a callback that destroys the same body again returns at
  // the check above.
  b->m_destroyed = true;
  // Unlinking at the end drops the list's reference, which may be the last one; this one keeps the
  // body alive until the function returns.
  core::Ref<B2Body> keep(b);
  // The island still lists the last island's bodies, contacts and joints: it forgets
  // them, so that nothing reaches this body through it.
  if (m_island) m_island->clear();
  m_contactSolver.m_constraintCount = 0;  // its constraints name the last island's bodies

  B2JointEdge* jn = b->m_jointList;
  while (jn) {
    B2JointEdge* jn0 = jn;
    // The walk steps on first, because destroyJoint() sets the next pointer of the joint's edges
    // to null.
    jn = jn->next;
    if (m_destructionListener) m_destructionListener->sayGoodbyeJoint(jn0->joint);
    destroyJoint(jn0->joint);
  }

  while (b->m_controllerList) b->m_controllerList->unlink();  // each controller lets go of the body

  // As with the joints, the next edge is read before the contact that contains the current one is
  // destroyed.
  B2ContactEdge* ce = b->m_contactList;
  while (ce) {
    B2ContactEdge* ce0 = ce;
    ce = ce->next;
    m_contactManager->destroy(ce0->contact);
  }
  b->m_contactList = nullptr;

  core::Ref<B2Fixture> f = b->m_fixtureList;
  while (f) {
    // f0 holds the fixture through its destruction, and f already holds the next one, so the walk
    // does not read m_next from a fixture that has been destroyed.
    core::Ref<B2Fixture> f0 = f;
    f = f->m_next;
    if (m_destructionListener) m_destructionListener->sayGoodbyeFixture(f0.get());
    // The proxy goes before the fixture's own destroy(), so the broad phase no longer has an entry
    // for a fixture that has been taken apart.
    f0->destroyProxy(*m_contactManager->m_broadPhase);
    f0->destroy();
    f0->m_body = nullptr;  // as destroyFixture does: records may hold the fixture past its body's life
  }
  b->m_fixtureList = nullptr;
  b->m_fixtureCount = 0;

  if (b->m_prev) b->m_prev->m_next = b->m_next;
  if (b->m_next) b->m_next->m_prev = b->m_prev;
  if (m_bodyList == b) m_bodyList = b->m_next;
  --m_bodyCount;
}

// Marks the contacts between two bodies so that whether they may collide is decided again. It is
// called when a joint that forbids its bodies to collide is made or destroyed, since either event
// changes the answer for contacts that already exist. Walking one body's edges is enough, because
// a contact between the two has an edge on both.
void B2World::flagContactsBetween(B2Body* bodyA, B2Body* bodyB) {
  if (!bodyA || !bodyB) return;
  for (B2ContactEdge* edge = bodyB->getContactList(); edge; edge = edge->next) {
    if (edge->other == bodyA) edge->contact->flagForFiltering();
  }
}

// Makes a joint from its definition and links it in three places: the world's list, which owns it,
// and the edge lists of its two bodies. Returns null when the definition yields no joint, and the
// lists and the count are then untouched.
B2Joint* B2World::createJoint(const joints::B2JointDef& def) {
  core::Ref<B2Joint> j = B2Joint::create(def);
  if (!j) return nullptr;
  j->m_linkedWorld = this;
  j->m_prev = nullptr;
  j->m_next = m_jointList;
  if (m_jointList) m_jointList->m_prev = j.get();
  m_jointList = j;
  ++m_jointCount;

  // The edges are members of the joint, so linking allocates nothing and an edge lives exactly as
  // long as its joint. Edge A hangs on body A's list and names body B as the other end; the island
  // search follows other to get across the joint.
  j->m_edgeA.joint = j.get();
  j->m_edgeA.other = j->m_bodyB.get();
  j->m_edgeA.prev = nullptr;
  j->m_edgeA.next = j->m_bodyA->m_jointList;
  if (j->m_bodyA->m_jointList) j->m_bodyA->m_jointList->prev = &j->m_edgeA;
  j->m_bodyA->m_jointList = &j->m_edgeA;

  // The mirror of edge A: it hangs on body B's list and names body A.
  j->m_edgeB.joint = j.get();
  j->m_edgeB.other = j->m_bodyA.get();
  j->m_edgeB.prev = nullptr;
  j->m_edgeB.next = j->m_bodyB->m_jointList;
  if (j->m_bodyB->m_jointList) j->m_bodyB->m_jointList->prev = &j->m_edgeB;
  j->m_bodyB->m_jointList = &j->m_edgeB;

  if (!def.collideConnected) flagContactsBetween(def.bodyA, def.bodyB);
  return j.get();
}

// Undoes createJoint(): takes the joint off the world's list and both bodies' edge lists, wakes
// the bodies and lowers the count. It may be called during a step, in which case the joint is
// unlinked at once but its memory waits in m_retiredJoints.
void B2World::destroyJoint(B2Joint* j) {
  // A joint not on this world's lists (destroyed before, with its body, made by name or
  // in another world) is left alone, so its neighbours and the count stay right.
  if (!j || j->m_linkedWorld != this) return;
  // Cleared first, so a second call for the same joint returns at the check above and the count
  // drops once.
  j->m_linkedWorld = nullptr;
  core::Ref<B2Joint> keep(j);
  // Destroyed from a callback during a step: the island may still call the joint, so it
  // is released only when the step ends.
  if (isLocked()) m_retiredJoints.push_back(keep);
  else if (m_island) m_island->clear();  // it may list the joint (see destroyBody)
  // Read now because it is needed after B2Joint::destroy() below.
  const bool collideConnected = j->m_collideConnected;
  if (j->m_prev) j->m_prev->m_next = j->m_next;
  if (j->m_next) j->m_next->m_prev = j->m_prev;
  if (m_jointList == j) m_jointList = j->m_next;

  B2Body* bodyA = j->m_bodyA.get();
  B2Body* bodyB = j->m_bodyB.get();
  // A sleeping body is no seed for an island, so one that rested because of the joint would stay
  // where it is after the joint has gone.
  bodyA->setAwake(true);
  bodyB->setAwake(true);

  // The neighbours and the body's head pointer are mended from this edge's links, so the links may
  // be cleared only afterwards.
  if (j->m_edgeA.prev) j->m_edgeA.prev->next = j->m_edgeA.next;
  if (j->m_edgeA.next) j->m_edgeA.next->prev = j->m_edgeA.prev;
  if (&j->m_edgeA == bodyA->m_jointList) bodyA->m_jointList = j->m_edgeA.next;
  j->m_edgeA.prev = nullptr;
  j->m_edgeA.next = nullptr;

  if (j->m_edgeB.prev) j->m_edgeB.prev->next = j->m_edgeB.next;
  if (j->m_edgeB.next) j->m_edgeB.next->prev = j->m_edgeB.prev;
  if (&j->m_edgeB == bodyB->m_jointList) bodyB->m_jointList = j->m_edgeB.next;
  j->m_edgeB.prev = nullptr;
  j->m_edgeB.next = nullptr;

  B2Joint::destroy(j);
  --m_jointCount;
  if (!collideConnected) flagContactsBetween(bodyA, bodyB);
}

// Puts a controller at the head of this world's list, taking it off another list if need be. c
// must not be null. Unlike createController(), it accepts a controller that already names a world.
B2Controller* B2World::addController(B2Controller* c) {
  core::Ref<B2Controller> keep(c);
  // A controller on a list already leaves it first: linked twice, it would name itself as
  // its next and every walk of the list would run forever.
  if (c->m_linkedWorld) c->m_linkedWorld->removeController(c);
  c->m_next = m_controllerList;
  c->m_prev = nullptr;
  if (m_controllerList) m_controllerList->m_prev = c;
  m_controllerList = keep;
  // m_world says which world the controller names, m_linkedWorld whose list it is on. A controller
  // removed from this world and added again still has m_world set to it, so it is not entered in
  // m_namingControllers a second time.
  if (c->m_world != this) {
    if (c->m_world) c->m_world->forgetController(c);
    m_namingControllers.push_back(c);
  }
  c->m_world = this;
  c->m_linkedWorld = this;
  ++m_controllerCount;
  return c;
}

// Refuses a controller that names any world, this one included. As removeController() does not
// clear m_world, a controller that was merely removed is refused too and has to come back through
// addController().
B2Controller* B2World::createController(B2Controller* c) {
  if (c->m_world) throw core::ThrownString("Controller can only be a member of one world");
  return addController(c);
}

void B2World::removeController(B2Controller* c) {
  // One not on this world's list (removed before, or another world's) is left alone, so its
  // neighbours and the count stay right.
  if (!c || c->m_linkedWorld != this) return;
  // The list may hold the last reference, and c is still written to after it is unlinked.
  core::Ref<B2Controller> keep(c);
  if (c->m_prev) c->m_prev->m_next = c->m_next;
  if (c->m_next) c->m_next->m_prev = c->m_prev;
  if (m_controllerList == c) m_controllerList = c->m_next;
  c->m_prev = nullptr;  // the neighbour it named may go while the controller stays
  c->m_linkedWorld = nullptr;
  --m_controllerCount;
}

// Drops a body from m_madeBodies in constant time by moving the last entry into its slot. With 5
// entries and index 1 leaving, entry 4 moves to slot 1, has its m_madeIndex set to 1, and 4
// entries remain. An index that does not lead back to this body means it is not recorded here, and
// nothing changes.
void B2World::forgetBody(B2Body* body) {
  const size_t i = body->m_madeIndex;
  if (i >= m_madeBodies.size() || m_madeBodies[i] != body) return;
  m_madeBodies[i] = m_madeBodies.back();
  m_madeBodies[i]->m_madeIndex = i;
  m_madeBodies.pop_back();
}

// Drops the controller from the ones that name this world, when it moves to another. Its list
// links are not touched; addController() has already unlinked it by then.
void B2World::forgetController(B2Controller* c) {
  auto it = std::find(m_namingControllers.begin(), m_namingControllers.end(), c);
  if (it != m_namingControllers.end()) m_namingControllers.erase(it);
}

void B2World::destroyController(B2Controller* c) {
  c->clear();
  removeController(c);
}

void B2World::setDestructionListener(const core::Ref<B2DestructionListener>& listener) {
  m_destructionListener = listener;
}

void B2World::setDebugDraw(const core::Ref<B2DebugDraw>& debugDraw) { m_debugDraw = debugDraw; }

void B2World::setContactFilter(const core::Ref<B2ContactFilter>& filter) { m_contactManager->m_contactFilter = filter; }

// The listener lives in the contact manager. Each solve hands it to the island anew, so one set
// between steps is in use from the next step.
void B2World::setContactListener(const core::Ref<B2ContactListener>& listener) {
  m_contactManager->m_contactListener = listener;
}

// Changes the broad phase of a running world: the fixtures of the listed bodies that have a proxy
// get a new one in the new broad phase.
void B2World::setBroadPhase(const core::Ref<collision::B2DynamicTreeBroadPhase>& broadPhase) {
  // Every later query and step reads through the broad phase.
  if (!broadPhase) throw core::ThrownString("Null Object Reference");
  // Held here because the next line replaces the manager's reference, while the loop still reads
  // the old boxes.
  core::Ref<collision::B2DynamicTreeBroadPhase> oldBroadPhase = m_contactManager->m_broadPhase;
  m_contactManager->m_broadPhase = broadPhase;
  for (B2Body* b = m_bodyList.get(); b; b = b->m_next.get()) {
    for (B2Fixture* f = b->m_fixtureList.get(); f; f = f->m_next.get()) {
      if (!f->m_proxy) continue;
      // The enlarged box is carried over as it stands instead of being computed from the shape, so
      // the new proxies cover the same area as the old ones.
      f->m_proxy = broadPhase->createProxy(oldBroadPhase->getFatAABB(f->m_proxy), f);
    }
  }
}

void B2World::validate() { m_contactManager->m_broadPhase->validate(); }

int32_t B2World::getProxyCount() const { return m_contactManager->m_broadPhase->getProxyCount(); }

// Advances the world by dt seconds. With dt of 0 contacts are still updated, but nothing is solved
// and the remembered inverse step stays as it was.
void B2World::step(double dt, int32_t velocityIterations, int32_t positionIterations) {
  B2Vec2::freePool();
  // Fixtures added since the last step have no contacts yet. Pairing them before collide() lets
  // them take part in this step rather than the next.
  if (m_flags & e_newFixture) {
    m_contactManager->findNewContacts();
    m_flags &= ~e_newFixture;
  }
  m_flags |= e_locked;
  // Unlocks in a destructor, so the lock also ends when a callback throws; otherwise createBody()
  // and destroyBody() would stay refused afterwards.
  struct Unlock {
    int32_t& flags;
    ~Unlock() { flags &= ~e_locked; }
  } unlock{m_flags};

  B2TimeStep& step = s_timestep2;
  step.dt = dt;
  step.velocityIterations = velocityIterations;
  step.positionIterations = positionIterations;
  // For example, with a previous step of 1/60 s and a dt of 1/30 s, inv_dt is 30 and dtRatio is 60
  // * 1/30 = 2: this step is twice as long as the last. A dt of 0 gives 0 for both.
  step.inv_dt = dt > 0.0 ? 1.0 / dt : 0.0;
  step.dtRatio = m_inv_dt0 * dt;
  step.warmStarting = m_warmStarting;

  try {
    m_contactManager->collide();
    if (step.dt > 0.0) solve(step);
    if (m_continuousPhysics && step.dt > 0.0) solveTOI(step);
  } catch (...) {
    // The solve leaves island flags clear for the next step; after an interrupted one
    // they are cleared here so no body or contact stays out of later islands.
    clearIslandFlags();
    throw;
  }
  // A zero-length step does not overwrite the value, so the next real step still takes its ratio
  // against the last real one.
  if (step.dt > 0.0) m_inv_dt0 = step.inv_dt;
  // The islands are done, so nothing calls these joints any more. After an exception this part is
  // not reached, and the joints wait for the next step that ends normally.
  if (!m_retiredJoints.empty()) {
    m_retiredJoints.clear();
    if (m_island) m_island->clear();  // it may list a joint just released
  }
}

void B2World::clearIslandFlags() {
  for (B2Body* b = m_bodyList.get(); b; b = b->m_next.get()) b->m_flags &= ~B2Body::e_islandFlag;
  for (B2Contact* c = m_contactList.get(); c; c = c->m_next.get()) c->m_flags &= ~B2Contact::e_islandFlag;
  for (B2Joint* j = m_jointList.get(); j; j = j->m_next.get()) j->m_islandFlag = false;
}

// step() does not call this. A caller who wants forces to act for one step clears them after it.
void B2World::clearForces() {
  for (B2Body* body = m_bodyList.get(); body; body = body->m_next.get()) {
    body->m_force.setZero();
    body->m_torque = 0.0;
  }
}

namespace {
// The body's box from its position plus origin, size wide and high.
struct BodyBox {
  // The corner with the smaller coordinates.
  double x, y;
};
// Rotation is not taken into account. A body at (100, 50) with origin (-16, -16) and size 32 by 32
// gets the box from (84, 34) to (116, 66).
inline BodyBox boxOf(const B2Body* b) {
  return BodyBox{b->m_xf.position.x + b->origin.x, b->m_xf.position.y + b->origin.y};
}
}  // namespace

// Steps the controllers, then splits the moving bodies into islands, groups connected by touching
// contacts or joints, and solves each by itself. Afterwards it moves the fixtures' proxies and
// looks for new contacts. It expects collide() to have refreshed the contacts already.
void B2World::solve(const B2TimeStep& step) {
  // Controllers go first, so whatever they do to the bodies counts in this step's integration.
  for (B2Controller* controller = m_controllerList.get(); controller; controller = controller->m_next.get())
    controller->step(step);

  B2Island& island = *m_island;
  island.initialize(m_bodyCount, m_contactCount, m_jointCount, m_contactManager->m_contactListener.get(),
                    &m_contactSolver);

  // Island flags start clear: every body's is cleared at the end of the previous solve,
  // every contact's and joint's after the island that set it (and by reset for a contact
  // taken from the pool), which saves walking the whole contact list here.
  for (B2Joint* j = m_jointList.get(); j; j = j->m_next.get()) j->m_islandFlag = false;

  // The search never holds more bodies than the world has: room for them all up front.
  std::vector<B2Body*>& stack = s_stack;
  if (stack.size() < static_cast<size_t>(m_bodyCount)) stack.resize(static_cast<size_t>(m_bodyCount));
  size_t stackSize = 0;
  // Writes over old entries and grows the stack only if the search outruns m_bodyCount.
  auto push = [&](B2Body* b) {
    if (stackSize == stack.size())
      stack.push_back(b);
    else
      stack[stackSize] = b;
    ++stackSize;
  };

  // Null switches the screen test off, and bodies are then neither activated nor put to rest
  // because of their position.
  const B2AABB* screen = m_aabb;
  for (B2Body* seed = m_bodyList.get(); seed; seed = seed->m_next.get()) {
    if (seed->m_flags & B2Body::e_islandFlag) continue;

    // An inactive body whose box has reached the screen comes back to life here. A box that just
    // touches the edge counts as inside.
    if (screen && !seed->isActive() && !seed->isAlwaysActive()) {
      const BodyBox p = boxOf(seed);
      if (p.x + seed->size.x >= screen->lowerBound.x && p.y + seed->size.y >= screen->lowerBound.y &&
          p.x <= screen->upperBound.x && p.y <= screen->upperBound.y) {
        seed->setActive(true);
        seed->setAwake(true);
      }
    }

    // These rules apply to seeds. A sleeping or paused body can still be drawn into an island by a
    // neighbour in the search below.
    if (!seed->isAwake() || !seed->isActive() || seed->isPaused()) continue;
    // Static bodies start no island; they join the islands of the bodies that touch them or are
    // jointed to them.
    if (seed->getType() == B2Body::b2_staticBody) continue;

    // The exact opposite of the test above, with strict comparisons: a body activated because its
    // box ends at 116 where the screen begins at 116 is not switched off again in the same pass.
    if (screen && !seed->isAlwaysActive()) {
      const BodyBox p = boxOf(seed);
      if (screen->lowerBound.x > p.x + seed->size.x || screen->lowerBound.y > p.y + seed->size.y ||
          p.x > screen->upperBound.x || p.y > screen->upperBound.y) {
        seed->setAwake(false);
        seed->setActive(false);
        continue;
      }
    }

    island.clear();
    stackSize = 0;
    push(seed);
    // The flag is set on pushing, not on popping, so a body reached over several contacts is on
    // the stack at most once.
    seed->m_flags |= B2Body::e_islandFlag;
    while (stackSize > 0) {
      B2Body* b = stack[--stackSize];
      island.addBody(b);
      // A sleeping body connected to an awake one has to be awake for the solve.
      if (!b->isAwake()) b->setAwake(true);
      // The search does not go on through static bodies. Two boxes standing apart on one floor
      // thus form two islands, each with the floor in it, instead of one.
      if (b->getType() == B2Body::b2_staticBody) continue;

      for (B2ContactEdge* touching = b->m_touchingList; touching; touching = touching->nextTouching) {
        B2Contact* c = touching->contact;
        // A contact is reachable from both of its bodies; the flag keeps it from being added a
        // second time from the far side.
        if (c->m_flags & B2Contact::e_islandFlag) continue;
        if (c->isSensor() || !c->isEnabled() || !c->isTouching()) continue;
        island.addContact(c);
        c->m_flags |= B2Contact::e_islandFlag;
        B2Body* other = touching->other;
        // The contact is added before this check, because a contact between two bodies already in
        // the island still has to be solved.
        if (other->m_flags & B2Body::e_islandFlag) continue;
        push(other);
        other->m_flags |= B2Body::e_islandFlag;
      }
      for (B2JointEdge* jn = b->m_jointList; jn; jn = jn->next) {
        if (jn->joint->m_islandFlag) continue;
        B2Body* other = jn->other;
        // A joint to an inactive body is left out of the island altogether, so it does not act in
        // this step.
        if (!other->isActive()) continue;
        island.addJoint(jn->joint);
        jn->joint->m_islandFlag = true;
        if (other->m_flags & B2Body::e_islandFlag) continue;
        push(other);
        other->m_flags |= B2Body::e_islandFlag;
      }
    }

    island.solve(step, *m_gravity, m_allowSleep);

    // Static bodies are released so that the next island can include them too. The others keep the
    // flag, which makes the seed loop pass over bodies already solved.
    for (int32_t i = 0; i < island.m_bodyCount; ++i) {
      B2Body* b = island.m_bodies[static_cast<size_t>(i)];
      if (b->getType() == B2Body::b2_staticBody) b->m_flags &= ~B2Body::e_islandFlag;
    }
    for (int32_t i = 0; i < island.m_contactCount; ++i)
      island.m_contacts[static_cast<size_t>(i)]->m_flags &= ~B2Contact::e_islandFlag;
  }

  // Pushes fill the stack from the front, so the used entries end at the first null. They are
  // wiped because the stack outlives this step, and even the world as spare room, and must not
  // keep naming bodies.
  for (size_t i = 0; i < stack.size() && stack[i]; ++i) stack[i] = nullptr;

  collision::IBroadPhase& broadPhase = *m_contactManager->m_broadPhase;
  // Clears the flags the next solve expects clear, and moves the proxies of bodies that can have
  // moved.
  for (B2Body* b = m_bodyList.get(); b; b = b->m_next.get()) {
    b->m_flags &= ~B2Body::e_islandFlag;
    if (!b->isAwake() || !b->isActive()) continue;
    if (b->getType() == B2Body::b2_staticBody) continue;
    b->synchronizeFixtures(broadPhase);
  }
  // Must follow the proxy updates: pairs that came together through this step's motion get their
  // contacts here, ready for solveTOI() or the next step.
  m_contactManager->findNewContacts();
}

// Keeps fast bodies from passing through others within a step. It repeatedly picks the earliest
// impact, moves the two bodies back to that moment, builds a small island around them and solves
// it for the rest of the step, until no impact is left before the step's end.
void B2World::solveTOI(const B2TimeStep& step) {
  B2Island& island = *m_island;
  // Contacts and joints have fixed limits per impact island. The search below stops adding at
  // those limits, which bounds the work per impact.
  island.initialize(m_bodyCount, B2Settings::b2_maxTOIContactsPerIsland, B2Settings::b2_maxTOIJointsPerIsland,
                    m_contactManager->m_contactListener.get(), &m_contactSolver);
  std::vector<B2Body*>& queue = s_queue;  // each island's queue starts again at its front
  if (queue.size() < static_cast<size_t>(m_bodyCount)) queue.resize(static_cast<size_t>(m_bodyCount));

  for (B2Body* b = m_bodyList.get(); b; b = b->m_next.get()) {
    b->m_flags &= ~B2Body::e_islandFlag;
    // Times here are fractions of the step, 0 at its start and 1 at its end; t0 is the fraction a
    // body's sweep starts from.
    b->m_sweep.t0 = 0.0;
  }
  for (B2Contact* c = m_contactList.get(); c; c = c->m_next.get())
    c->m_flags &= ~(B2Contact::e_toiFlag | B2Contact::e_islandFlag);
  for (B2Joint* j = m_jointList.get(); j; j = j->m_next.get()) j->m_islandFlag = false;

  for (;;) {
    B2Contact* minContact = nullptr;
    // Starting at 1 with a strict comparison below leaves out impacts at the very end of the step.
    // Of two equal times, the contact earlier in the list wins.
    double minTOI = 1.0;
    for (B2Contact* c = m_contactList.get(); c; c = c->m_next.get()) {
      if (c->isSensor() || !c->isEnabled() || !c->isContinuous()) continue;
      double toi;
      // The time found in an earlier round still holds: the flag is cleared for the contacts of
      // the bodies an impact island has moved.
      if (c->m_flags & B2Contact::e_toiFlag) {
        toi = c->m_toi;
      } else {
        B2Body* bodyA = c->m_fixtureA->m_body;
        B2Body* bodyB = c->m_fixtureB->m_body;
        // At least one of the two must be dynamic and awake, or the pair cannot produce an impact
        // worth solving. It also means one of them can serve as the seed later.
        if ((bodyA->getType() != B2Body::b2_dynamicBody || !bodyA->isAwake()) &&
            (bodyB->getType() != B2Body::b2_dynamicBody || !bodyB->isAwake()))
          continue;
        // Both sweeps must begin at the same moment to be compared, so the one that lags is
        // brought forward. If A starts at 0.4 and B at 0, B advances to 0.4.
        double t0 = bodyA->m_sweep.t0;
        if (bodyA->m_sweep.t0 < bodyB->m_sweep.t0) {
          t0 = bodyB->m_sweep.t0;
          bodyA->m_sweep.advance(t0);
        } else if (bodyB->m_sweep.t0 < bodyA->m_sweep.t0) {
          t0 = bodyA->m_sweep.t0;
          bodyB->m_sweep.advance(t0);
        }
        toi = c->computeTOI(bodyA->m_sweep, bodyB->m_sweep);
        B2Settings::b2Assert(0.0 <= toi && toi <= 1.0);
        if (toi > 0.0 && toi < 1.0) {
          // computeTOI() answers as a fraction of the interval from t0 to 1, and this turns it
          // into a fraction of the whole step: with t0 = 0.4 and toi = 0.5, it gives 0.5 * 0.4 +
          // 0.5 = 0.7.
          toi = (1.0 - toi) * t0 + toi;
          if (toi > 1.0) toi = 1.0;
        }
        c->m_toi = toi;
        c->m_flags |= B2Contact::e_toiFlag;
      }
      if (B2Math::MIN_VALUE < toi && toi < minTOI) {
        minContact = c;
        minTOI = toi;
      }
    }

    if (!minContact || minTOI > 1.0) break;

    B2Body* bodyA = minContact->m_fixtureA->m_body;
    B2Body* bodyB = minContact->m_fixtureB->m_body;
    // Saved before advance(), because update() below may show that the contact must not stop the
    // bodies.
    s_backupA.set(bodyA->m_sweep);
    s_backupB.set(bodyB->m_sweep);
    bodyA->advance(minTOI);
    bodyB->advance(minTOI);
    minContact->update(m_contactManager->m_contactListener.get());
    // The time was just used up; it has to be computed anew if the contact is considered again.
    minContact->m_flags &= ~B2Contact::e_toiFlag;

    // The bodies go back to their saved sweeps, and their transforms are rebuilt to match. The
    // scan above passes over sensors and disabled contacts, so this one is not picked again
    // straight away.
    if (minContact->isSensor() || !minContact->isEnabled()) {
      bodyA->m_sweep.set(s_backupA);
      bodyB->m_sweep.set(s_backupB);
      bodyA->synchronizeTransform();
      bodyB->synchronizeTransform();
      continue;
    }
    // The bodies did not quite meet. They stay at the advanced moment, and the next scan computes
    // this contact's time from there.
    if (!minContact->isTouching()) continue;

    // The search goes on through dynamic bodies alone, so a static or kinematic seed would yield
    // an island without contacts.
    B2Body* seed = bodyA;
    if (seed->getType() != B2Body::b2_dynamicBody) seed = bodyB;

    island.clear();
    size_t queueStart = 0;
    size_t queueSize = 0;
    // Taken from the front, unlike the stack in solve(): the search spreads outwards from the
    // impact, so the limited places for contacts go to the nearest ones first.
    auto enqueue = [&](B2Body* b) {
      if (queueStart + queueSize == queue.size())
        queue.push_back(b);
      else
        queue[queueStart + queueSize] = b;
      ++queueSize;
    };
    enqueue(seed);
    seed->m_flags |= B2Body::e_islandFlag;

    while (queueSize > 0) {
      B2Body* b = queue[queueStart++];
      --queueSize;
      island.addBody(b);
      if (!b->isAwake()) b->setAwake(true);
      if (b->getType() != B2Body::b2_dynamicBody) continue;

      for (B2ContactEdge* cEdge = b->m_contactList; cEdge; cEdge = cEdge->next) {
        if (island.m_contactCount == B2Settings::b2_maxTOIContactsPerIsland) break;
        B2Contact* c = cEdge->contact;
        if (c->m_flags & B2Contact::e_islandFlag) continue;
        if (c->isSensor() || !c->isEnabled() || !c->isTouching()) continue;
        island.addContact(c);
        c->m_flags |= B2Contact::e_islandFlag;
        B2Body* other = cEdge->other;
        if (other->m_flags & B2Body::e_islandFlag) continue;
        // A body joining the island is brought to the moment of impact, so that everything in it
        // is solved from the same point in time. Static bodies do not move and need no such step.
        if (other->getType() != B2Body::b2_staticBody) {
          other->advance(minTOI);
          other->setAwake(true);
        }
        enqueue(other);
        other->m_flags |= B2Body::e_islandFlag;
      }
      for (B2JointEdge* jEdge = b->m_jointList; jEdge; jEdge = jEdge->next) {
        // Once the joints are full, the remaining edges are passed over without being flagged.
        if (island.m_jointCount == B2Settings::b2_maxTOIJointsPerIsland) continue;
        B2Joint* joint = jEdge->joint;
        if (joint->m_islandFlag) continue;
        B2Body* other = jEdge->other;
        if (!other->isActive()) continue;
        island.addJoint(joint);
        joint->m_islandFlag = true;
        if (other->m_flags & B2Body::e_islandFlag) continue;
        if (other->getType() != B2Body::b2_staticBody) {
          other->advance(minTOI);
          other->setAwake(true);
        }
        enqueue(other);
        other->m_flags |= B2Body::e_islandFlag;
      }
    }

    B2TimeStep& subStep = s_timestep;
    // Warm starting is off for the sub-step, and the ratio to the previous step is 0 to match.
    subStep.warmStarting = false;
    // The part of the step after the impact. With an impact at 0.7 of a 1/60 s step, dt is 0.3 /
    // 60 = 0.005 s and inv_dt is 200. minTOI is below 1 here, so a positive step leaves a positive
    // dt.
    subStep.dt = (1.0 - minTOI) * step.dt;
    subStep.inv_dt = 1.0 / subStep.dt;
    subStep.dtRatio = 0.0;
    subStep.velocityIterations = step.velocityIterations;
    subStep.positionIterations = step.positionIterations;
    island.solveTOI(subStep);

    // Unlike in solve(), every body's island flag is cleared, since a body may take part in
    // several impacts within one step.
    for (int32_t i = 0; i < island.m_bodyCount; ++i) {
      B2Body* b = island.m_bodies[static_cast<size_t>(i)];
      b->m_flags &= ~B2Body::e_islandFlag;
      if (!b->isAwake() || b->getType() != B2Body::b2_dynamicBody) continue;
      b->synchronizeFixtures();
      // The body has moved, so the impact times stored for its contacts are out of date, including
      // those that did not fit into the island.
      for (B2ContactEdge* cEdge = b->m_contactList; cEdge; cEdge = cEdge->next)
        cEdge->contact->m_flags &= ~B2Contact::e_toiFlag;
    }
    for (int32_t i = 0; i < island.m_contactCount; ++i)
      island.m_contacts[static_cast<size_t>(i)]->m_flags &= ~(B2Contact::e_toiFlag | B2Contact::e_islandFlag);
    for (int32_t i = 0; i < island.m_jointCount; ++i) island.m_joints[static_cast<size_t>(i)]->m_islandFlag = false;
    // The new positions may have brought further pairs together; their contacts are then in the
    // list for the next scan.
    m_contactManager->findNewContacts();
  }
}

// Passes the callback on through a handler that is a member of the world. The handler goes on
// holding the function after the query, until the next query of this kind replaces it.
void B2World::queryAABB(const core::Ref<core::Function>& callback, const B2AABB& aabb) {
  auto* broadPhase = m_contactManager->m_broadPhase.get();
  aabbQueryCallback.broadPhase = broadPhase;
  aabbQueryCallback.callbackMethod = callback;
  broadPhase->query(aabbQueryCallback, aabb);
}

// Looks for fixtures against a shape placed by transform; without one, the shape's coordinates are
// taken as world coordinates. The broad phase narrows the search with the shape's box, and the
// handler holds the shape and the transform for the finer test.
void B2World::queryShape(const core::Ref<core::Function>& callback, const core::Ref<B2Shape>& shape,
                         const B2Transform* transform) {
  auto* broadPhase = m_contactManager->m_broadPhase.get();
  shapeQueryCallback.broadPhase = broadPhase;
  shapeQueryCallback.callbackMethod = callback;
  if (transform)
    shapeQueryCallback.transform = *transform;
  else
    shapeQueryCallback.transform.setIdentity();
  if (!shape) throw core::ThrownString("Null Object Reference");
  B2AABB aabb;
  shape->computeAABB(aabb, shapeQueryCallback.transform);
  shapeQueryCallback.shape = shape;
  broadPhase->query(shapeQueryCallback, aabb);
}

void B2World::queryPoint(const core::Ref<core::Function>& callback, const B2Vec2& p) {
  auto* broadPhase = m_contactManager->m_broadPhase.get();
  pointQueryCallback.broadPhase = broadPhase;
  pointQueryCallback.callbackMethod = callback;
  pointQueryCallback.p = p;
  // The broad phase searches by box, so the point becomes a square that reaches b2_linearSlop to
  // each side.
  const B2AABB aabb(B2Vec2(p.x - B2Settings::b2_linearSlop, p.y - B2Settings::b2_linearSlop),
                    B2Vec2(p.x + B2Settings::b2_linearSlop, p.y + B2Settings::b2_linearSlop));
  broadPhase->query(pointQueryCallback, aabb);
}

// Casts a ray from point1 to point2 and calls the callback with the fixture, the point, the normal
// and the fraction for each reported hit. Its answer becomes the new limit of the search, and hits
// are not sorted by distance.
void B2World::rayCast(const core::Ref<core::Function>& callback, const B2Vec2& point1, const B2Vec2& point2) {
  auto* broadPhase = m_contactManager->m_broadPhase.get();
  // One normal object serves the whole cast and is overwritten at each hit, so a callback that
  // wants to keep a normal must copy it. The point, by contrast, is a new object per hit.
  auto normal = core::make<common::ValueRef<B2Vec2>>();
  collision::B2RayCastOutput output;
  const collision::B2RayCastInput input(point1, point2, 1.0);
  const B2Vec2 p1 = point1, p2 = point2;
  // The limit the search runs under: 1 at first, then the last value the callback gave. A
  // miss returns it. The sub-input the broad phase hands over always carries the caller's
  // fraction, 1; returning that on a miss would widen a search the callback had shortened
  // back to the whole segment, and a ray would report hits behind the one the callback
  // kept: a plainly wrong result for every callback that keeps the nearest hit.
  double limit = input.maxFraction;
  broadPhase->rayCast(
      [&](const collision::B2RayCastInput& subInput, collision::B2DynamicTreeNode* proxy) -> std::optional<double> {
        // A proxy a script planted by name stands for no fixture: the ray passes it.
        auto* fixture = B2Fixture::ofProxy(proxy, broadPhase->getUserData(proxy));
        if (!fixture || !fixture->rayCast(output, subInput)) return limit;
        const double fraction = output.fraction;
        // The hit point is interpolated along the whole ray: from (0, 0) to (10, 0), a fraction of
        // 0.25 gives (2.5, 0).
        auto point = core::make<common::ValueRef<B2Vec2>>(
            B2Vec2((1.0 - fraction) * p1.x + fraction * p2.x, (1.0 - fraction) * p1.y + fraction * p2.y));
        normal->value() = output.normal;
        // Checked at the first hit, so a cast without a callback that hits nothing does not throw.
        if (!callback) throw core::ThrownString("Null Function Pointer");
        const core::Dynamic r = (*callback)(static_cast<const core::Object*>(fixture), point, normal, fraction);
        // A null answer counts as 0. Zero goes back to the broad phase as it is, but is not
        // remembered as the limit.
        const double v = r.isNull() ? 0.0 : r.toFloat();
        if (v != 0.0) limit = v;
        return v;
      },
      input);
}

B2Fixture* B2World::rayCastOne(const B2Vec2& point1, const B2Vec2& point2) {
  // Keeps the nearest hit, not the last one reported: a fixture whose fat box reaches the
  // shortened segment is still tested against the whole segment, so a hit behind the
  // nearest can be reported after it, and the last report would name the wrong fixture.
  core::Ref<B2Fixture> result;
  // Above every fraction on the ray, which ends at 1, so the first hit is accepted whatever its
  // distance.
  double best = 2.0;
  auto callback = core::Function::make([&](core::Args a) {
    const double fraction = core::arg(a, 3).toFloat();
    if (fraction < best) {
      best = fraction;
      result = core::arg(a, 0).asRef<B2Fixture>();
    }
    // Answers with the best fraction so far, not this hit's own. For hits at 0.6, 0.3 and 0.5 it
    // returns 0.6, 0.3 and 0.3, so the third does not lengthen the search again.
    return core::Dynamic(best);
  });
  rayCast(callback, point1, point2);
  // Null when nothing was hit. The local reference ends here, so the caller gets a borrowed
  // pointer to a fixture its body owns.
  return result.get();
}

core::Ref<core::Array> B2World::rayCastAll(const B2Vec2& point1, const B2Vec2& point2) {
  auto result = core::make<core::Array>();
  auto callback = core::Function::make([&](core::Args a) {
    result->push(core::arg(a, 0));
    // Answering 1 keeps the limit at the full ray, so hits behind others are collected too. They
    // come in the order the broad phase reports them.
    return core::Dynamic(1.0);
  });
  rayCast(callback, point1, point2);
  return result;
}

// Clears the debug sprite and redraws the layers chosen in the flags, in a fixed order. Without a
// debug drawer or a sprite it does nothing.
void B2World::drawDebugData() {
  if (!m_debugDraw) return;
  B2DebugDraw& dd = *m_debugDraw;
  if (!dd.m_sprite) return;
  dd.m_sprite->clear();
  const int32_t flags = dd.getFlags();
  B2Color color(0, 0, 0);

  if (flags & B2DebugDraw::e_shapeBit) {
    for (B2Body* b = m_bodyList.get(); b; b = b->m_next.get()) {
      for (B2Fixture* f = b->m_fixtureList.get(); f; f = f->m_next.get()) {
        // The order of the tests decides the colour: inactive comes before the body type, and
        // asleep is looked at for dynamic bodies alone.
        if (!b->isActive())
          color.set(0.5, 0.5, 0.3);
        else if (b->getType() == B2Body::b2_staticBody)
          color.set(0.5, 0.9, 0.5);
        else if (b->getType() == B2Body::b2_kinematicBody)
          color.set(0.5, 0.5, 0.9);
        else if (!b->isAwake())
          color.set(0.6, 0.6, 0.6);
        else
          color.set(0.9, 0.7, 0.7);
        if (f->getShape()) drawShape(*f->getShape(), b->m_xf, color);
      }
    }
  }
  if (flags & B2DebugDraw::e_jointBit) {
    for (B2Joint* j = m_jointList.get(); j; j = j->m_next.get()) drawJoint(*j);
  }
  if (flags & B2DebugDraw::e_controllerBit) {
    for (B2Controller* c = m_controllerList.get(); c; c = c->m_next.get()) c->draw(dd);
  }
  if (flags & B2DebugDraw::e_pairBit) {
    color.set(0.3, 0.9, 0.9);
    // Draws a line between the box centres for every contact in the list, whether or not the
    // fixtures touch.
    for (B2Contact* c = m_contactList.get(); c; c = c->m_next.get()) {
      const B2Vec2 cA = c->m_fixtureA->getAABB().getCenter();
      const B2Vec2 cB = c->m_fixtureB->getAABB().getCenter();
      dd.drawSegment(cA, cB, color);
    }
  }
  if (flags & B2DebugDraw::e_aabbBit) {
    auto& bp = *m_contactManager->m_broadPhase;
    for (B2Body* b = m_bodyList.get(); b; b = b->m_next.get()) {
      if (!b->isActive()) continue;
      for (B2Fixture* f = b->m_fixtureList.get(); f; f = f->m_next.get()) {
        if (!f->m_proxy) continue;
        const B2AABB& aabb = bp.getFatAABB(f->m_proxy);
        // The corners go round the box in order, so joining them in turn draws its outline without
        // crossing.
        const B2Vec2 vs[4] = {B2Vec2(aabb.lowerBound.x, aabb.lowerBound.y), B2Vec2(aabb.upperBound.x, aabb.lowerBound.y),
                              B2Vec2(aabb.upperBound.x, aabb.upperBound.y), B2Vec2(aabb.lowerBound.x, aabb.upperBound.y)};
        dd.drawPolygon(vs, 4, color);
      }
    }
  }
  if (flags & B2DebugDraw::e_centerOfMassBit) {
    for (B2Body* b = m_bodyList.get(); b; b = b->m_next.get()) {
      // Borrows the body's rotation but sits at its centre of mass, which need not be the body's
      // position.
      s_xf.R = b->m_xf.R;
      s_xf.position = b->getWorldCenter();
      dd.drawTransform(s_xf);
    }
  }
}

namespace {
// Checks the real class before the cast, because m_type is a plain value that might not match the
// object. A mismatch throws instead of reading the wrong fields.
template <class T>
const T& shapeClass(const B2Shape& shape) {
  if (auto* t = dynamic_cast<const T*>(&shape)) return *t;
  throw core::ThrownString("Invalid Cast");
}
}  // namespace

void B2World::drawShape(const B2Shape& shape, const B2Transform& xf, const B2Color& color) {
  if (!m_debugDraw) return;
  B2DebugDraw& dd = *m_debugDraw;
  switch (shape.m_type) {
    case B2Shape::e_circleShape: {
      const auto& circle = shapeClass<B2CircleShape>(shape);
      const B2Vec2* center = B2Math::mulX(xf, circle.m_p, B2Math::pooled);
      dd.drawSolidCircle(*center, circle.m_radius, xf.R.col1, color);
      break;
    }
    case B2Shape::e_polygonShape: {
      const auto& poly = shapeClass<B2PolygonShape>(shape);
      const int32_t vertexCount = poly.count();
      // Up to 32 corners fit on the stack; a polygon with 33 or more uses the vector instead. The
      // vector gets its full size before its data pointer is taken, since growing it later would
      // move the data.
      B2Vec2 vertices[32];
      std::vector<B2Vec2> many;
      B2Vec2* out = vertices;
      if (vertexCount > 32) {
        many.resize(static_cast<size_t>(vertexCount));
        out = many.data();
      }
      for (int32_t i = 0; i < vertexCount; ++i)
        out[i] = *B2Math::mulX(xf, poly.m_vertices[static_cast<size_t>(i)], B2Math::pooled);
      dd.drawSolidPolygon(std::span<const B2Vec2>(out, static_cast<size_t>(vertexCount)), vertexCount, color);
      break;
    }
    case B2Shape::e_edgeShape: {
      const auto& edge = shapeClass<B2EdgeShape>(shape);
      const B2Vec2* a = B2Math::mulX(xf, edge.getVertex1(), B2Math::pooled);
      const B2Vec2* b = B2Math::mulX(xf, edge.getVertex2(), B2Math::pooled);
      dd.drawSegment(*a, *b, color);
      break;
    }
    default:
      break;
  }
}

// Draws a joint from its anchors and its bodies' positions. The joint types not named in the
// switch get up to three lines: body to anchor, anchor to anchor, anchor to body.
void B2World::drawJoint(B2Joint& joint) {
  if (!m_debugDraw) return;
  B2DebugDraw& dd = *m_debugDraw;
  B2Body* bodyA = joint.getBodyA();
  B2Body* bodyB = joint.getBodyB();
  const B2Vec2 x1 = bodyA->m_xf.position;
  const B2Vec2 x2 = bodyB->m_xf.position;
  const std::optional<B2Vec2> p1 = joint.getAnchorA();
  const std::optional<B2Vec2> p2 = joint.getAnchorB();
  switch (joint.m_type) {
    case B2Joint::e_distanceJoint:
    case B2Joint::e_mouseJoint:
      if (p1 && p2) dd.drawSegment(*p1, *p2, s_jointColor);
      break;
    case B2Joint::e_pulleyJoint: {
      auto* pulley = dynamic_cast<joints::B2PulleyJoint*>(&joint);
      if (!pulley) throw core::ThrownString("Invalid Cast");
      const B2Vec2 s1 = pulley->getGroundAnchorA();
      const B2Vec2 s2 = pulley->getGroundAnchorB();
      // Three lines trace the rope: from each ground anchor down to its body's anchor, and across
      // between the two ground anchors.
      dd.drawSegment(s1, *p1, s_jointColor);
      dd.drawSegment(s2, *p2, s_jointColor);
      dd.drawSegment(s1, s2, s_jointColor);
      break;
    }
    default:
      // The line from body to anchor is left out for the ground body, whose position says nothing
      // about where the joint sits.
      if (bodyA != m_groundBody && p1) dd.drawSegment(x1, *p1, s_jointColor);
      if (p1 && p2) dd.drawSegment(*p1, *p2, s_jointColor);
      if (bodyB != m_groundBody && p2) dd.drawSegment(x2, *p2, s_jointColor);
      break;
  }
}


DD_DEFINE_CLASS(B2World, "box2D.dynamics.B2World")

void B2World::registerClass() {
  using common::ByName;
  using A = core::Args;
  using D = core::Dynamic;
  auto callbackAt = [](A a, size_t i) { return core::arg(a, i).asRef<core::Function>(); };
  core::ClassBuilder<B2World>(staticClass())
      .constructor([](A a) -> core::Ref<core::Object> {
        // Gravity must come as a reference object, since the world keeps a pointer into it.
        // m_gravityOwner then keeps that object alive, and a script that changes the vector later
        // changes the world's gravity without calling setGravity.
        auto* gravity = core::arg(a, 0).as<common::ValueRef<B2Vec2>>();
        common::B2Settings::b2Assert(gravity != nullptr);
        auto world = core::make<B2World>(gravity->get(), ByName::flag(a, 1));
        world->m_gravityOwner = core::Ref<core::Object>(gravity);
        return world;
      })
      .computed("m_flags", [](const B2World& w) { return w.m_flags; })
      .field("m_contactManager", &B2World::m_contactManager, true)
      .field("m_island", &B2World::m_island, true)
      .computed("m_contactSolver",
                [](const B2World& w) {
                  // The solver is a member of the world and has no life of its own, so it is
                  // handed out as a view on the world. The const_cast is needed because getters
                  // receive the world as const.
                  return ByName::view(w, const_cast<contacts::B2ContactSolver&>(w.m_contactSolver));
                })
      // The world's own passes of a step, outside of step: not while it is locked.
      .dynamicMethod("solve",
                     [](B2World& w, A a) {
                       const auto& step = ByName::object<B2TimeStep>(a, 0);
                       // A running step is using the same island, contact solver and work arrays,
                       // so a second pass from a callback would overwrite them.
                       common::B2Settings::b2Assert(!w.isLocked());
                       w.solve(step);
                       return D();
                     })
      .dynamicMethod("solveTOI",
                     [](B2World& w, A a) {
                       const auto& step = ByName::object<B2TimeStep>(a, 0);
                       common::B2Settings::b2Assert(!w.isLocked());
                       w.solveTOI(step);
                       return D();
                     })
      .computed(
          "m_bodyList", [](const B2World& w) { return w.m_bodyList.get(); },
          [](B2World& w, B2Body* b) {
            // The list owns the bodies, while fixtures, contacts, joints and the broad phase
            // still point at them: the bodies a write unlinks stay alive with the world.
            if (w.m_bodyList) w.m_unlinkedBodies.push_back(w.m_bodyList);
            w.m_bodyList = core::Ref<B2Body>(b);
          })
      .computed("m_jointList", [](const B2World& w) { return w.m_jointList.get(); })
      .computed("m_contactList", [](const B2World& w) { return w.m_contactList.get(); })
      .field("m_bodyCount", &B2World::m_bodyCount)
      .field("m_contactCount", &B2World::m_contactCount, true)
      .field("m_jointCount", &B2World::m_jointCount, true)
      .computed("m_controllerList", [](const B2World& w) { return w.m_controllerList.get(); })
      .field("m_controllerCount", &B2World::m_controllerCount, true)
      .field("m_allowSleep", &B2World::m_allowSleep)
      .field("m_groundBody", &B2World::m_groundBody, true)
      .field("m_destructionListener", &B2World::m_destructionListener)
      .field("m_debugDraw", &B2World::m_debugDraw)
      .field("m_inv_dt0", &B2World::m_inv_dt0)
      // The world's own query callbacks, as handles inside it.
      .computed("aabbQueryCallback",
                [](const B2World& w) { return ByName::view(w, const_cast<AABBQueryCallback&>(w.aabbQueryCallback)); })
      .computed("shapeQueryCallback",
                [](const B2World& w) { return ByName::view(w, const_cast<ShapeQueryCallback&>(w.shapeQueryCallback)); })
      .computed("pointQueryCallback",
                [](const B2World& w) { return ByName::view(w, const_cast<PointQueryCallback&>(w.pointQueryCallback)); })
      // The gravity and the screen box as getGravity and getScreenBounds answer them;
      // setGravity and setScreenBounds write them.
      .computed("m_gravity",
                [](const B2World& w) {
                  // The object the script passed in is returned itself, so it gets back the same
                  // one. A view is made when gravity was given as a bare pointer from C++.
                  if (w.m_gravityOwner) return D(w.m_gravityOwner);
                  return w.m_gravity ? ByName::view(w, *w.m_gravity) : D();
                })
      .computed("m_aabb",
                [](const B2World& w) {
                  if (w.m_aabbOwner) return D(w.m_aabbOwner);
                  return w.m_aabb ? ByName::view(w, *w.m_aabb) : D();
                })
      .dynamicMethod("createBody",
                     [](B2World& w, A a) {
                       return D(static_cast<const core::Object*>(w.createBody(ByName::object<B2BodyDef>(a, 0))));
                     })
      .dynamicMethod("destroyBody",
                     [](B2World& w, A a) {
                       w.destroyBody(&ByName::object<B2Body>(a, 0));
                       return D();
                     })
      .dynamicMethod("createJoint",
                     [](B2World& w, A a) {
                       return D(static_cast<const core::Object*>(w.createJoint(ByName::object<joints::B2JointDef>(a, 0))));
                     })
      .dynamicMethod("destroyJoint",
                     [](B2World& w, A a) {
                       w.destroyJoint(&ByName::object<B2Joint>(a, 0));
                       return D();
                     })
      .dynamicMethod("addController",
                     [](B2World& w, A a) {
                       return D(static_cast<const core::Object*>(w.addController(&ByName::object<B2Controller>(a, 0))));
                     })
      .dynamicMethod("createController",
                     [](B2World& w, A a) {
                       return D(static_cast<const core::Object*>(w.createController(&ByName::object<B2Controller>(a, 0))));
                     })
      .dynamicMethod("removeController",
                     [](B2World& w, A a) {
                       w.removeController(&ByName::object<B2Controller>(a, 0));
                       return D();
                     })
      .dynamicMethod("destroyController",
                     [](B2World& w, A a) {
                       w.destroyController(&ByName::object<B2Controller>(a, 0));
                       return D();
                     })
      .method("setDestructionListener", &B2World::setDestructionListener)
      .method("setContactFilter", &B2World::setContactFilter)
      .method("setContactListener", &B2World::setContactListener)
      .method("setDebugDraw", &B2World::setDebugDraw)
      .method("setBroadPhase", &B2World::setBroadPhase)
      .method("validate", &B2World::validate)
      .method("getProxyCount", &B2World::getProxyCount)
      .method("getBodyCount", &B2World::getBodyCount)
      .method("getJointCount", &B2World::getJointCount)
      .method("getContactCount", &B2World::getContactCount)
      .dynamicMethod("setGravity",
                     [](B2World& w, A a) {
                       auto* g = core::arg(a, 0).as<common::ValueRef<B2Vec2>>();
                       // Null is refused here because solve() dereferences the gravity pointer
                       // without a check.
                       common::B2Settings::b2Assert(g != nullptr);
                       w.m_gravity = g->get();
                       w.m_gravityOwner = core::Ref<core::Object>(g);
                       return D();
                     })
      .dynamicMethod("getGravity",
                     [](B2World& w, A) {
                       if (w.m_gravityOwner) return D(w.m_gravityOwner);
                       return ByName::view(w, *w.m_gravity);
                     })
      .dynamicMethod("setScreenBounds",
                     [](B2World& w, A a) {
                       auto* box = core::arg(a, 0).as<common::ValueRef<B2AABB>>();
                       // Null is allowed, unlike for gravity: it removes the box and with it the
                       // screen test in solve().
                       w.m_aabb = box ? box->get() : nullptr;
                       w.m_aabbOwner = core::Ref<core::Object>(box);
                       return D();
                     })
      .dynamicMethod("getScreenBounds",
                     [](B2World& w, A) {
                       if (w.m_aabbOwner) return D(w.m_aabbOwner);
                       if (!w.m_aabb) return D();
                       return ByName::view(w, *w.m_aabb);
                     })
      .method("getGroundBody", &B2World::getGroundBody)
      .method("getBodyList", &B2World::getBodyList)
      .method("getJointList", &B2World::getJointList)
      .method("getContactList", &B2World::getContactList)
      .method("isLocked", &B2World::isLocked)
      .method("step", &B2World::step)
      .method("clearForces", &B2World::clearForces)
      .dynamicMethod("queryAABB",
                     [callbackAt](B2World& w, A a) {
                       w.queryAABB(callbackAt(a, 0), ByName::value<B2AABB>(a, 1));
                       return D();
                     })
      .dynamicMethod("queryShape",
                     [callbackAt](B2World& w, A a) {
                       core::Ref<B2Shape> shape(&ByName::object<B2Shape>(a, 1));
                       // A transform that is left out arrives as null, which queryShape() takes as
                       // the identity.
                       w.queryShape(callbackAt(a, 0), shape, ByName::optionalValue<B2Transform>(a, 2));
                       return D();
                     })
      .dynamicMethod("queryPoint",
                     [callbackAt](B2World& w, A a) {
                       w.queryPoint(callbackAt(a, 0), ByName::value<B2Vec2>(a, 1));
                       return D();
                     })
      .dynamicMethod("rayCast",
                     [callbackAt](B2World& w, A a) {
                       w.rayCast(callbackAt(a, 0), ByName::value<B2Vec2>(a, 1), ByName::value<B2Vec2>(a, 2));
                       return D();
                     })
      .dynamicMethod("rayCastOne",
                     [](B2World& w, A a) {
                       return D(static_cast<const core::Object*>(
                           w.rayCastOne(ByName::value<B2Vec2>(a, 0), ByName::value<B2Vec2>(a, 1))));
                     })
      .dynamicMethod("rayCastAll",
                     [](B2World& w, A a) {
                       return D(w.rayCastAll(ByName::value<B2Vec2>(a, 0), ByName::value<B2Vec2>(a, 1)));
                     })
      .method("drawDebugData", &B2World::drawDebugData)
      .dynamicMethod("drawShape",
                     [](B2World& w, A a) {
                       w.drawShape(ByName::object<B2Shape>(a, 0), ByName::value<B2Transform>(a, 1),
                                   ByName::value<B2Color>(a, 2));
                       return D();
                     })
      .dynamicMethod("drawJoint",
                     [](B2World& w, A a) {
                       w.drawJoint(ByName::object<B2Joint>(a, 0));
                       return D();
                     })
      .staticField("m_warmStarting", &m_warmStarting)
      .staticValue("s_timestep2", [] { return D(&s_timestep2); })
      .staticValue("s_timestep", [] { return D(&s_timestep); })
      .staticField("m_continuousPhysics", &m_continuousPhysics)
      .staticMethod("setWarmStarting", &B2World::setWarmStarting)
      .staticMethod("setContinuousPhysics", &B2World::setContinuousPhysics)
      .staticValue("e_newFixture", [] { return D(e_newFixture); })
      .staticValue("e_locked", [] { return D(e_locked); });
  // The two step records are statics, not made by reference: each keeps a reference
  // of its own, so no holder by name lets the count reach 0 and free them.
  s_timestep2.addRef();
  s_timestep.addRef();
  // A second builder on the same class, because ByName::staticMember() takes the builder as an
  // argument and so does not fit into the chain above.
  core::ClassBuilder<B2World> b(staticClass());
  ByName::staticMember(b, "s_backupA", &s_backupA);
  ByName::staticMember(b, "s_backupB", &s_backupB);
  ByName::staticMember(b, "s_xf", &s_xf);
  ByName::staticMember(b, "s_jointColor", &s_jointColor);
}

}  // namespace box2D::dynamics
