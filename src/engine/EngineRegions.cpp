// The registries of joints, regions and terrain regions: identifiers, the
// joints made from a few numbers, and regions and terrain made from a box or
// a circle in pixels.
#include <algorithm>

#include "box2D/collision/shapes/B2CircleShape.h"
#include "box2D/collision/shapes/B2PolygonShape.h"
#include "box2D/common/ValueRef.h"
#include "box2D/dynamics/B2Body.h"
#include "box2D/dynamics/B2World.h"
#include "box2D/dynamics/joints/B2DistanceJoint.h"
#include "box2D/dynamics/joints/B2DistanceJointDef.h"
#include "box2D/dynamics/joints/B2LineJoint.h"
#include "box2D/dynamics/joints/B2LineJointDef.h"
#include "box2D/dynamics/joints/B2RevoluteJoint.h"
#include "box2D/dynamics/joints/B2RevoluteJointDef.h"
#include "core/Trace.h"
#include "engine/Engine.h"
#include "models/Actor.h"
#include "models/GameModel.h"
#include "models/Region.h"
#include "models/Terrain.h"
#include "models/actor/Group.h"
#include "utils/NullAccess.h"

namespace com::tessary {

using box2D::collision::shapes::B2CircleShape;
using box2D::collision::shapes::B2PolygonShape;
using box2D::collision::shapes::B2Shape;
using box2D::common::math::B2Vec2;
using box2D::dynamics::B2Body;
using namespace box2D::dynamics::joints;
using core::Dynamic;
using core::Ref;
using models::Actor;
using models::Region;
using models::Terrain;

namespace {

// One more than the largest identifier of the registry's objects of kind T.
template <class T>
int32_t nextFreeID(const core::IntMap* registry) {
  // Starting from -1 gives 0 for a null or empty registry. Identifiers 0, 1 and 5 give 6: gaps
  // below the highest are not filled. The whole registry is walked on each call.
  int32_t highest = -1;
  if (registry)
    for (auto& entry : const_cast<core::IntMap&>(*registry))
      if (auto* o = entry.second.template as<T>()) highest = std::max(highest, o->ID);
  return highest + 1;
}

// Where a joint holds a body: its centre of mass, or for a static body of an
// actor the centre of the actor's box, in the body's own frame.
B2Vec2 localAnchor(B2Body& b) {
  // Box2D leaves a static body's local centre at the body's origin, so half the actor's width and
  // height are used instead. Static bodies without an actor fall through to the local centre.
  if (b.getType() == B2Body::b2_staticBody)
    if (auto* a = dynamic_cast<Actor*>(b.getUserData()))
      return B2Vec2(a->getPhysicsWidth() / 2, a->getPhysicsHeight() / 2);
  return b.getLocalCenter();
}

models::actor::Group* regionsGroup(const core::IntMap* groups) {
  return groups ? groups->get(models::GameModel::REGIONS_GROUP_ID).as<models::actor::Group>() : nullptr;
}

// The result points at the vector the script's object refers to, so a write through it changes
// that vector. Null means the argument was no vector.
B2Vec2* vectorOf(const Dynamic& v) {
  auto* r = v.as<box2D::common::ValueRef<B2Vec2>>();
  return r ? r->get() : nullptr;
}

}  // namespace

// ---- joints ----

int32_t Engine::nextJointID() const { return nextFreeID<B2Joint>(joints.get()); }

// Hands the joint back so that the creators can register and return in one step. A null joint, as
// from a failed cast, passes through.
template <class J>
J* Engine::registerJoint(J* joint, int32_t id) {
  if (!joint || !joints) return joint;
  // Only -1 asks for a free identifier. Any other is used as given and replaces the table's entry
  // under that number, without telling the world.
  joint->ID = id == -1 ? nextJointID() : id;
  joints->set(joint->ID, Dynamic(static_cast<const core::Object*>(joint)));
  return joint;
}

// Gives a fresh identifier even to a joint that has one, unlike addRegion, which keeps an
// identifier already set.
void Engine::addJoint(B2Joint* joint) { registerJoint(joint, -1); }

B2Joint* Engine::getJoint(int32_t ID) const { return joints ? joints->get(ID).as<B2Joint>() : nullptr; }

void Engine::destroyJoint(B2Joint* joint) {
  if (!joint) return;
  // The table may hold the last reference, so this one keeps the joint alive until the world has
  // let go of it.
  const Ref<B2Joint> keep(joint);
  if (joints) joints->remove(joint->ID);
  if (world) world->destroyJoint(joint);
}

B2DistanceJoint* Engine::createStickJoint(Body* one, Body* two, int32_t jointID, bool collide, double damping,
                                          double frequency) {
  if (!one || !two || !world) return nullptr;
  B2DistanceJointDef def;
  // Box2D takes world points here and makes their present distance the joint's rest length, so the
  // bodies should be in place before the call.
  def.initialize(one, two, one->getWorldPoint(localAnchor(*one)), two->getWorldPoint(localAnchor(*two)));
  def.collideConnected = collide;
  def.dampingRatio = damping;
  def.frequencyHz = frequency;
  return registerJoint(dynamic_cast<B2DistanceJoint*>(world->createJoint(def)), jointID);
}

B2DistanceJoint* Engine::createCustomStickJoint(Body* one, double x1, double y1, Body* two, double x2, double y2) {
  if (!one || !two || !world) return nullptr;
  B2DistanceJointDef def;
  // The points are pixels in each body's own frame. At a scale of 10, x1 = 20 becomes 2 units
  // before the change to world coordinates.
  def.initialize(one, two, one->getWorldPoint(B2Vec2(x1 / physicsScale, y1 / physicsScale)),
                 two->getWorldPoint(B2Vec2(x2 / physicsScale, y2 / physicsScale)));
  return registerJoint(dynamic_cast<B2DistanceJoint*>(world->createJoint(def)), -1);
}

B2RevoluteJoint* Engine::createHingeJoint(Body* one, Body* two, const Dynamic& anchor, int32_t jointID, bool collide,
                                          bool limit, bool motor, double lower, double upper, double torque,
                                          double speed) {
  if (!one || !world) return nullptr;
  // Without a second body the hinge pins the first to the world's ground body, and so to a fixed
  // point.
  if (!two) two = world->getGroundBody();
  if (!two) return nullptr;
  // A given anchor is in pixels, so the default is scaled up to match and both are divided alike
  // below: at a scale of 10, 1.5 becomes 15 and then 1.5 again. It is a copy, so the body's centre
  // is untouched.
  B2Vec2 a = one->getLocalCenter();
  a.multiply(physicsScale);
  if (B2Vec2* given = vectorOf(anchor)) a = *given;
  B2RevoluteJointDef def;
  def.bodyA = one;
  def.bodyB = two;
  def.localAnchorA = B2Vec2(a.x / physicsScale, a.y / physicsScale);
  // Carries the first body's anchor out to the world and into the second body's frame, so that
  // both anchors coincide when the joint is made.
  def.localAnchorB = *two->getLocalPoint(one->getWorldPoint(def.localAnchorA));
  def.collideConnected = collide;
  def.enableLimit = limit;
  def.enableMotor = motor;
  // Angles and motor speed are passed unscaled: Box2D takes them in radians and radians per
  // second.
  def.lowerAngle = lower;
  def.upperAngle = upper;
  def.maxMotorTorque = torque;
  def.motorSpeed = speed;
  return registerJoint(dynamic_cast<B2RevoluteJoint*>(world->createJoint(def)), jointID);
}

B2LineJoint* Engine::createSlidingJoint(Body* one, Body* two, const Dynamic& axis, int32_t jointID, bool collide,
                                        bool limit, bool motor, double lower, double upper, double force,
                                        double speed) {
  if (!one || !world) return nullptr;
  if (!two) two = world->getGroundBody();
  if (!two) return nullptr;
  B2Vec2 own(1, 0);
  B2Vec2* dir = vectorOf(axis);
  if (!dir) dir = &own;
  // Works in place, so an axis passed by a script is itself changed to unit length: (3, 4) becomes
  // (0.6, 0.8).
  dir->normalize();
  B2Vec2 anchor = one->getWorldCenter();
  if (one->getType() == B2Body::b2_staticBody && dynamic_cast<Actor*>(one->getUserData()))
    anchor = one->getWorldPoint(localAnchor(*one));
  B2LineJointDef def;
  def.initialize(one, two, anchor, *dir);
  def.collideConnected = collide;
  def.enableLimit = limit;
  def.enableMotor = motor;
  // Limits and speed are lengths in pixels and need scaling, unlike the hinge's angles. At a scale
  // of 10, a limit of 50 becomes 5. The force is passed as given.
  def.lowerTranslation = lower / physicsScale;
  def.upperTranslation = upper / physicsScale;
  def.maxMotorForce = force;
  def.motorSpeed = speed / physicsScale;
  return registerJoint(dynamic_cast<B2LineJoint*>(world->createJoint(def)), jointID);
}

// ---- regions ----

int32_t Engine::nextRegionID() const { return nextFreeID<Region>(regions.get()); }

void Engine::addRegion(Region* region) {
  if (!region || !regions) return;
  // -1 marks a region without an identifier. One already set is kept, and replaces any entry under
  // the same number.
  if (region->ID == -1) region->ID = nextRegionID();
  regions->set(region->ID, Dynamic(static_cast<const core::Object*>(region)));
  // Without physics the region also joins the Regions group that loadScene makes; removeRegion
  // takes it out again.
  if (NO_PHYSICS)
    if (auto* group = regionsGroup(groups.get())) group->addChild(Dynamic(static_cast<const core::Object*>(region)));
}

Region* Engine::createRegion(double x, double y, const Ref<B2Shape>& shape, bool offset) {
  // The table is what keeps the region: without it (a script wrote it null)
  // the pointer handed back would be freed on return.
  if (!regions) com::tessary::utils::throwNullAccess();
  Ref<Region> r = Region::create(this, x, y, shape ? Region::Shapes{shape} : Region::Shapes{});
  // With offset, x and y name the top left corner and the region is moved by half its size: x =
  // 100 and a width of 40 give 120. The size is read from the region, so this follows its
  // creation.
  if (offset) r->setXY(x + r->regionWidth * 0.5, y + r->regionHeight * 0.5);
  addRegion(r.get());
  return r.get();
}

Region* Engine::createBoxRegion(double x, double y, double w, double h) {
  // Without physics the region gets a pixel rectangle in place of a shape, and x and y are passed
  // on without the half-size shift.
  if (NO_PHYSICS) {
    if (!regions) com::tessary::utils::throwNullAccess();  // as in createRegion
    Ref<Region> r = Region::create(this, x, y, {}, platform::geom::Rectangle(0, 0, w, h));
    addRegion(r.get());
    return r.get();
  }
  // asBox takes half extents: a width of 64 at a scale of 10 gives 3.2.
  return createRegion(x, y, B2PolygonShape::asBox(w / physicsScale / 2, h / physicsScale / 2), true);
}

Region* Engine::createCircularRegion(double x, double y, double r) {
  if (NO_PHYSICS) {
    if (!regions) com::tessary::utils::throwNullAccess();  // as in createRegion
    // The circle is represented by its bounding square, with sides of 2 * r.
    Ref<Region> region = Region::create(this, x, y, {}, platform::geom::Rectangle(0, 0, 2 * r, 2 * r));
    addRegion(region.get());
    return region.get();
  }
  return createRegion(x, y, core::make<B2CircleShape>(r / physicsScale), true);
}

void Engine::removeRegion(int32_t ID) {
  // A counted reference, because removing the table's entry may drop the last other one while
  // destroy and removeChild still need the region.
  Ref<Region> r = regions ? regions->get(ID).asRef<Region>() : nullptr;
  if (!r) return;
  regions->remove(r->ID);
  r->destroy();
  if (NO_PHYSICS)
    if (auto* group = regionsGroup(groups.get())) group->removeChild(Dynamic(r));
}

Region* Engine::getRegion(int32_t ID) const { return regions ? regions->get(ID).as<Region>() : nullptr; }

bool Engine::isInRegion(Actor* actor, Region* region) const {
  // The table must hold this very object under its identifier, so a region that was removed, or
  // whose number now belongs to another, gives false.
  if (region && regions && regions->get(region->ID).as<Region>() == region) return region->containsActor(actor);
  DD_TRACE("Region does not exist.");
  return false;
}

// ---- terrain regions ----

int32_t Engine::nextTerrainRegionID() const { return nextFreeID<Terrain>(terrainRegions.get()); }

void Engine::addTerrainRegion(Terrain* terrain) {
  if (!terrain || !terrainRegions) return;
  if (terrain->ID == -1) terrain->ID = nextTerrainRegionID();
  terrainRegions->set(terrain->ID, Dynamic(static_cast<const core::Object*>(terrain)));
}

Terrain* Engine::createTerrainRegion(double x, double y, const Ref<B2Shape>& shape, bool offset, int32_t groupID) {
  // As for regions: the table keeps the terrain piece handed back.
  if (!terrainRegions) com::tessary::utils::throwNullAccess();
  Ref<Terrain> t = Terrain::create(this, x, y, shape ? Terrain::Shapes{shape} : Terrain::Shapes{}, groupID);
  // The same shift from corner to centre as in createRegion.
  if (offset) t->setXY(x + t->regionWidth * 0.5, y + t->regionHeight * 0.5);
  addTerrainRegion(t.get());
  return t.get();
}

Terrain* Engine::createBoxTerrainRegion(double x, double y, double w, double h, int32_t groupID) {
  // Terrain has no separate path for NO_PHYSICS: it is built from a shape in either mode.
  return createTerrainRegion(x, y, B2PolygonShape::asBox(w / physicsScale / 2, h / physicsScale / 2), true, groupID);
}

Terrain* Engine::createCircularTerrainRegion(double x, double y, double r, int32_t groupID) {
  return createTerrainRegion(x, y, core::make<B2CircleShape>(r / physicsScale), true, groupID);
}

void Engine::removeTerrainRegion(int32_t ID) {
  // Held by reference through destroy, as in removeRegion. Terrain joined no group on being added,
  // so there is none to leave.
  Ref<Terrain> t = terrainRegions ? terrainRegions->get(ID).asRef<Terrain>() : nullptr;
  if (!t) return;
  terrainRegions->remove(t->ID);
  t->destroy();
}

Terrain* Engine::getTerrainRegion(int32_t ID) const {
  return terrainRegions ? terrainRegions->get(ID).as<Terrain>() : nullptr;
}

}  // namespace com::tessary
