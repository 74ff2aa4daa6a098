// The scenes the world-step benchmarks time and the physics pin test steps: a 20-row
// pyramid of 210 boxes, and a field of circles and boxes dropped between two walls, in
// which every body stays awake; and a valley of edge terrain, made as the game makes a
// wireframe's, with bouncing circles, boxes that come to rest and fall asleep, a
// pendulum on a hinge and a block on a slider. One definition, so the pinned poses are
// those of the scenes the benchmark measures. Every collision group collides with every
// other while a World lives.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "box2D/collision/B2AABB.h"
#include "box2D/collision/shapes/B2CircleShape.h"
#include "box2D/collision/shapes/B2EdgeShape.h"
#include "box2D/collision/shapes/B2PolygonShape.h"
#include "box2D/common/math/B2Vec2.h"
#include "box2D/dynamics/B2Body.h"
#include "box2D/dynamics/B2BodyDef.h"
#include "box2D/dynamics/B2ContactFilter.h"
#include "box2D/dynamics/B2Fixture.h"
#include "box2D/dynamics/B2FixtureDef.h"
#include "box2D/dynamics/B2World.h"
#include "box2D/dynamics/joints/B2PrismaticJointDef.h"
#include "box2D/dynamics/joints/B2RevoluteJointDef.h"
#include "box2D/registerClasses.h"
#include "core/registerClasses.h"

namespace stepscenes {

using box2D::collision::B2AABB;
using box2D::collision::shapes::B2CircleShape;
using box2D::collision::shapes::B2EdgeShape;
using box2D::collision::shapes::B2PolygonShape;
using box2D::common::math::B2Vec2;
using box2D::dynamics::B2Body;
using box2D::dynamics::B2BodyDef;
using box2D::dynamics::B2ContactFilter;
using box2D::dynamics::B2FixtureDef;
using box2D::dynamics::B2World;
using box2D::dynamics::joints::B2PrismaticJointDef;
using box2D::dynamics::joints::B2RevoluteJointDef;

inline const B2ContactFilter::CollisionMap kAllCollide(5, std::vector<bool>(5, true));

struct World {
  const B2ContactFilter::CollisionMap* savedMap = B2ContactFilter::collisionMap;
  B2Vec2 gravity{0.0, 10.0};
  B2AABB screen;
  core::Ref<B2World> world;

  // With doSleep, bodies made with allowSleep fall asleep once at rest.
  explicit World(bool doSleep = false) {
    B2ContactFilter::collisionMap = &kAllCollide;
    world = core::make<B2World>(&gravity, doSleep);
  }
  ~World() {
    world = nullptr;
    B2ContactFilter::collisionMap = savedMap;
  }
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  B2Body* body(double x, double y, int32_t type, bool allowSleep = false) {
    auto bd = core::make<B2BodyDef>();
    bd->type = type;
    bd->position->set(x, y);
    bd->allowSleep = allowSleep;
    return world->createBody(*bd);
  }
  void box(B2Body* b, double hx, double hy, double density, double restitution = 0.0) {
    auto fd = core::make<B2FixtureDef>();
    fd->shape = B2PolygonShape::asBox(hx, hy);
    fd->density = density;
    fd->friction = 0.6;
    fd->restitution = restitution;
    b->createFixture(*fd);
    b->origin.set(-hx, -hy);
    b->size.set(2 * hx, 2 * hy);
  }
  void circle(B2Body* b, double r, double restitution = 0.0) {
    auto fd = core::make<B2FixtureDef>();
    fd->shape = core::make<B2CircleShape>(r);
    fd->density = 1.0;
    fd->friction = 0.6;
    fd->restitution = restitution;
    b->createFixture(*fd);
    b->origin.set(-r, -r);
    b->size.set(2 * r, 2 * r);
  }
  void steps(int n) {
    for (int i = 0; i < n; ++i) {
      world->step(0.01, 3, 3);
      world->clearForces();
    }
  }
  // A closed outline of edges on a static body, as the game builds a wireframe's
  // terrain: one fixture an edge, each edge knowing the vertices before and after it.
  void terrain(const std::vector<B2Vec2>& outline) {
    B2Body* ground = body(0, 0, B2Body::b2_staticBody);
    const size_t n = outline.size();
    for (size_t i = 0; i < n; ++i) {
      auto edge = core::make<B2EdgeShape>(outline[i], outline[(i + 1) % n]);
      edge->m_v0 = outline[(i + n - 1) % n];
      edge->m_v3 = outline[(i + 2) % n];
      edge->m_hasVertex0 = true;
      edge->m_hasVertex3 = true;
      auto fd = core::make<B2FixtureDef>();
      fd->shape = edge;
      fd->friction = 0.6;
      ground->createFixture(*fd);
    }
  }
  // Bodies asleep.
  size_t asleep() const {
    size_t n = 0;
    for (B2Body* b = world->getBodyList(); b; b = b->getNext())
      if (b->getType() == B2Body::b2_dynamicBody && !b->isAwake()) ++n;
    return n;
  }
  // The moving bodies, in the world's order (the last made first).
  std::vector<B2Body*> dynamicBodies() const {
    std::vector<B2Body*> out;
    for (B2Body* b = world->getBodyList(); b; b = b->getNext())
      if (b->getType() == B2Body::b2_dynamicBody) out.push_back(b);
    return out;
  }
  // FNV-1a over the bytes of each listed body's x, y and angle, in order.
  static uint64_t checksum(const std::vector<B2Body*>& bodies) {
    uint64_t h = 1469598103934665603ull;
    for (B2Body* b : bodies)
      for (double v : {b->getPosition().x, b->getPosition().y, b->getAngle()}) {
        uint64_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        for (int i = 0; i < 8; ++i) {
          h ^= (bits >> (8 * i)) & 0xFFu;
          h *= 1099511628211ull;
        }
      }
    return h;
  }
  // The same over every body of the world, the static ones included.
  uint64_t checksum() const {
    std::vector<B2Body*> all;
    for (B2Body* b = world->getBodyList(); b; b = b->getNext()) all.push_back(b);
    return checksum(all);
  }
};

// 20 rows, 210 boxes of 1 x 1 on a static ground whose top is y = 0.
inline void buildPyramid(World& w) {
  B2Body* ground = w.body(0, 0.5, B2Body::b2_staticBody);
  w.box(ground, 30, 0.5, 0.0);
  for (int row = 0; row < 20; ++row)
    for (int i = 0; i < 20 - row; ++i)
      w.box(w.body(-9.5 + row * 0.5 + i, -0.5 - row, B2Body::b2_dynamicBody), 0.5, 0.5, 1.0);
  w.screen = B2AABB(B2Vec2(-40, -40), B2Vec2(40, 5));
  w.world->setScreenBounds(&w.screen);
}

// columns x 25 rows spaced 1.2, circles (radius 0.5) and 1 x 1 boxes alternating,
// between two walls, above a ground whose top is y = 0.
inline void buildField(World& w, int columns) {
  const double width = columns * 1.2;
  B2Body* ground = w.body(0, 0.5, B2Body::b2_staticBody);
  w.box(ground, width / 2 + 2, 0.5, 0.0);
  w.box(w.body(-width / 2 - 1, -20, B2Body::b2_staticBody), 0.5, 20, 0.0);
  w.box(w.body(width / 2 + 1, -20, B2Body::b2_staticBody), 0.5, 20, 0.0);
  int n = 0;
  for (int row = 0; row < 25; ++row) {
    for (int col = 0; col < columns; ++col, ++n) {
      B2Body* b = w.body(-width / 2 + 0.6 + col * 1.2, -1.0 - row * 1.2, B2Body::b2_dynamicBody);
      if (n % 2 == 0)
        w.circle(b, 0.5);
      else
        w.box(b, 0.5, 0.5, 1.0);
    }
  }
  w.screen = B2AABB(B2Vec2(-width, -60), B2Vec2(width, 5));
  w.world->setScreenBounds(&w.screen);
}

// A valley of edge terrain 40 wide: a flat floor (top y = 0) between two slopes that
// rise to y = -6, closed below. Eight circles that bounce (restitution 0.6) dropped onto
// the slopes; six boxes set down on the floor, which come to rest and fall asleep; a
// pendulum box on a hinge, let go from the side, swinging above the floor; and a box on
// a slider along a 30-degree axis, held by its limits. Build in a World(true), where
// sleeping is on.
inline void buildValley(World& w) {
  core::registerClasses();
  box2D::registerClasses();  // the joint kinds fill the world's joint table so
  w.terrain({B2Vec2(-20, -6), B2Vec2(-8, 0), B2Vec2(8, 0), B2Vec2(20, -6), B2Vec2(20, 4), B2Vec2(-20, 4)});
  for (int i = 0; i < 8; ++i) {
    const double side = i % 2 == 0 ? -1.0 : 1.0;
    w.circle(w.body(side * (11.0 + i * 0.7), -8.0 - i * 1.5, B2Body::b2_dynamicBody, true), 0.4, 0.6);
  }
  for (int i = 0; i < 6; ++i) w.box(w.body(-5.0 + i * 2.0, -0.6, B2Body::b2_dynamicBody, true), 0.5, 0.5, 1.0);
  B2Body* bob = w.body(4.0, -10.0, B2Body::b2_dynamicBody, true);
  w.box(bob, 0.4, 0.4, 2.0);
  B2RevoluteJointDef hinge;
  hinge.initialize(w.world->getGroundBody(), bob, B2Vec2(0, -10));
  w.world->createJoint(hinge);
  B2Body* block = w.body(-2.0, -6.0, B2Body::b2_dynamicBody, true);
  w.box(block, 0.5, 0.3, 1.0);
  B2PrismaticJointDef slider;
  slider.initialize(w.world->getGroundBody(), block, B2Vec2(-2.0, -6.0), B2Vec2(0.8660254037844386, 0.5));
  slider.enableLimit = true;
  slider.lowerTranslation = -1.0;
  slider.upperTranslation = 2.0;
  w.world->createJoint(slider);
  w.screen = B2AABB(B2Vec2(-40, -40), B2Vec2(40, 10));
  w.world->setScreenBounds(&w.screen);
}

}  // namespace stepscenes
