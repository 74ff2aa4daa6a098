// Small scenes and stand-ins for the engine's actors, regions and terrain, shared by the
// physics world suites.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "box2D/collision/B2AABB.h"
#include "box2D/collision/shapes/B2CircleShape.h"
#include "box2D/collision/shapes/B2EdgeShape.h"
#include "box2D/collision/shapes/B2PolygonShape.h"
#include "box2D/common/math/B2Vec2.h"
#include "box2D/dynamics/B2Body.h"
#include "box2D/dynamics/B2BodyDef.h"
#include "box2D/dynamics/B2ContactFilter.h"
#include "box2D/dynamics/B2ContactListener.h"
#include "box2D/dynamics/B2Fixture.h"
#include "box2D/dynamics/B2FixtureDef.h"
#include "box2D/dynamics/B2World.h"
#include "box2D/dynamics/ContactOwner.h"
#include "box2D/dynamics/contacts/B2Contact.h"
#include "core/Maps.h"

namespace box2d_test {

using box2D::collision::B2AABB;
using box2D::collision::shapes::B2CircleShape;
using box2D::collision::shapes::B2EdgeShape;
using box2D::collision::shapes::B2PolygonShape;
using box2D::common::math::B2Vec2;
using box2D::dynamics::B2Body;
using box2D::dynamics::B2BodyDef;
using box2D::dynamics::B2ContactFilter;
using box2D::dynamics::B2ContactListener;
using box2D::dynamics::B2Fixture;
using box2D::dynamics::B2FixtureDef;
using box2D::dynamics::B2World;
using box2D::dynamics::ContactOwner;

// An actor as the contact listener sees it: the three tables made at construction.
class TestOwner : public ContactOwner {
 public:
  // The ID should differ between actors used with the same TestRegion, which tells them apart by
  // ID. An ID of -1 makes the region ignore the actor.
  explicit TestOwner(int32_t id = 0) {
    ID = id;
    contacts = core::make<core::IntMap>();
    regionContacts = core::make<core::IntMap>();
    collisions = core::make<core::IntMap>();
  }
};

class TestTerrain : public TestOwner {
 public:
  using TestOwner::TestOwner;
  Kind contactOwnerKind() const override { return Kind::Terrain; }
};

// A region with the entering and leaving rules of the engine's regions.
class TestRegion : public TestOwner {
 public:
  using TestOwner::TestOwner;
  std::vector<int32_t> containedActors;
  // These two lists hold plain pointers and own nothing, so the actors must outlive the use of the
  // region.
  std::vector<ContactOwner*> justAdded;
  std::vector<ContactOwner*> justRemoved;
  int entered = 0;
  int left = 0;

  Kind contactOwnerKind() const override { return Kind::Region; }
  void addActor(ContactOwner* actor) override {
    if (!actor || actor->ID == -1 || contains(actor->ID)) return;
    containedActors.push_back(actor->ID);
    // An actor that returns while its leaving is still listed cancels that entry and is not listed
    // as added again. For add, remove, add, justRemoved ends empty, justAdded holds the actor once
    // from the first add, entered is 2 and left is 1.
    auto it = std::find(justRemoved.begin(), justRemoved.end(), actor);
    if (it != justRemoved.end())
      justRemoved.erase(it);
    else
      justAdded.push_back(actor);
    ++entered;
  }
  void removeActor(ContactOwner* actor) override {
    if (!actor || actor->ID == -1) return;
    // A repeated removal is ignored until the actor enters again, so left counts one leaving once.
    if (std::find(justRemoved.begin(), justRemoved.end(), actor) != justRemoved.end()) return;
    containedActors.erase(std::remove(containedActors.begin(), containedActors.end(), actor->ID),
                          containedActors.end());
    justRemoved.push_back(actor);
    ++left;
  }
  bool contains(int32_t id) const {
    return std::find(containedActors.begin(), containedActors.end(), id) != containedActors.end();
  }
};

// Installs a collision map in which every pair of the first `groups` groups collides,
// and restores the previous map and hooks when the test ends.
class MapScope {
 public:
  explicit MapScope(int groups = 5)
      : map_(static_cast<size_t>(groups), std::vector<bool>(static_cast<size_t>(groups), true)) {
    // The old values must be read before the map is replaced below. The filter then keeps a plain
    // pointer to map_, so this object must stay in place for as long as a world uses the filter.
    saved_ = B2ContactFilter::collisionMap;
    savedPre_ = B2ContactListener::preSolveHook;
    savedFree_ = B2ContactListener::freePointsHook;
    B2ContactFilter::collisionMap = &map_;
  }
  // Runs even if a test ends early through an assertion or an exception. Scopes that overlap must
  // end in the reverse order of their making, as two Scenes in one test do, or an outer map would
  // be restored too soon.
  ~MapScope() {
    B2ContactFilter::collisionMap = saved_;
    B2ContactListener::preSolveHook = savedPre_;
    B2ContactListener::freePointsHook = savedFree_;
  }
  // Gives write access to the installed map, so a test can switch off single pairs of groups.
  B2ContactFilter::CollisionMap& map() { return map_; }

 private:
  B2ContactFilter::CollisionMap map_;
  const B2ContactFilter::CollisionMap* saved_;
  B2ContactListener::PreSolveHook savedPre_;
  B2ContactListener::FreePointsHook savedFree_;
};

// A world with its gravity storage and a collision map.
struct Scene {
  // The order of the members matters: they are destroyed from last to first, so the world goes
  // before the gravity and screen box it is given by address, and before the collision map is put
  // back.
  MapScope mapScope;
  B2Vec2 gravity;
  B2AABB screen;
  core::Ref<B2World> world;

  // Positive gravity pulls towards larger y, so things that stand on the ground have negative y.
  explicit Scene(double gy = 10.0) : gravity(0.0, gy) { world = core::make<B2World>(&gravity, false); }

  B2Body* body(double x, double y, int32_t type = B2Body::b2_dynamicBody, ContactOwner* owner = nullptr) {
    auto bd = core::make<B2BodyDef>();
    bd->type = type;
    bd->position->set(x, y);
    bd->userData = owner;
    return world->createBody(*bd);
  }
  // hx and hy are half sizes: 0.5 and 0.5 make a box of 1 by 1.
  B2Fixture* box(B2Body* b, double hx, double hy, double density = 1.0, ContactOwner* owner = nullptr,
                 double friction = 0.6) {
    auto fd = core::make<B2FixtureDef>();
    fd->shape = B2PolygonShape::asBox(hx, hy);
    fd->density = density;
    fd->friction = friction;
    fd->userData = owner;
    return b->createFixture(*fd);
  }
  B2Fixture* circle(B2Body* b, double r, double density = 1.0, ContactOwner* owner = nullptr) {
    auto fd = core::make<B2FixtureDef>();
    auto shape = core::make<B2CircleShape>(r);
    fd->shape = shape;
    fd->density = density;
    fd->friction = 0.6;
    fd->userData = owner;
    return b->createFixture(*fd);
  }
  B2Body* ground(double halfWidth = 50.0, double y = 0.0) {
    // The centre lies half a unit below y and the half-height is 0.5, so the top surface is
    // exactly at y. With y = 0, a box of half-height 0.5 rests at -0.5.
    B2Body* g = body(0.0, y + 0.5, B2Body::b2_staticBody);
    box(g, halfWidth, 0.5, 0.0);
    return g;
  }
  int contactListLength() const {
    int n = 0;
    for (auto* c = world->getContactList(); c; c = c->getNext()) ++n;
    return n;
  }
  void steps(int n) {
    for (int i = 0; i < n; ++i) {
      world->step(0.01, 3, 3);
      // A force applied before the call thus acts in the first of the n steps and not in the rest.
      // Tests that call world->step directly skip this.
      world->clearForces();
    }
  }
};

}  // namespace box2d_test
