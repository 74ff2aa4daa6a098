// The physics' results pinned bit for bit: the two scenes of the world-step benchmarks
// (the 20-row pyramid of 210 boxes and the 1,000-body field of circles and boxes, built
// as bench/box2D/WorldStepBench.cpp builds them) stepped 300 times, their final poses
// compared with pinned values: the bits of every body's position and angle through one
// checksum, and three bodies' poses in full. Both test trees (gcc at -O2, clang at -O0
// under the sanitizers) give the same bits. A change that alters the physics' results
// must change these values in the same commit and say there why the results moved.
#include <gtest/gtest.h>

#include <bit>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "box2D/collision/B2AABB.h"
#include "box2D/collision/shapes/B2CircleShape.h"
#include "box2D/collision/shapes/B2PolygonShape.h"
#include "box2D/common/math/B2Vec2.h"
#include "box2D/dynamics/B2Body.h"
#include "box2D/dynamics/B2BodyDef.h"
#include "box2D/dynamics/B2ContactFilter.h"
#include "box2D/dynamics/B2FixtureDef.h"
#include "box2D/dynamics/B2World.h"

namespace physics_pin {
namespace {

using box2D::collision::B2AABB;
using box2D::collision::shapes::B2CircleShape;
using box2D::collision::shapes::B2PolygonShape;
using box2D::common::math::B2Vec2;
using box2D::dynamics::B2Body;
using box2D::dynamics::B2BodyDef;
using box2D::dynamics::B2ContactFilter;
using box2D::dynamics::B2FixtureDef;
using box2D::dynamics::B2World;

const B2ContactFilter::CollisionMap kAllCollide(5, std::vector<bool>(5, true));

struct World {
  const B2ContactFilter::CollisionMap* savedMap = B2ContactFilter::collisionMap;
  B2Vec2 gravity{0.0, 10.0};
  B2AABB screen;
  core::Ref<B2World> world;

  World() {
    B2ContactFilter::collisionMap = &kAllCollide;
    world = core::make<B2World>(&gravity, false);
  }
  ~World() {
    world = nullptr;
    B2ContactFilter::collisionMap = savedMap;
  }
  B2Body* body(double x, double y, int32_t type) {
    auto bd = core::make<B2BodyDef>();
    bd->type = type;
    bd->position->set(x, y);
    bd->allowSleep = false;
    return world->createBody(*bd);
  }
  void box(B2Body* b, double hx, double hy, double density) {
    auto fd = core::make<B2FixtureDef>();
    fd->shape = B2PolygonShape::asBox(hx, hy);
    fd->density = density;
    fd->friction = 0.6;
    b->createFixture(*fd);
    b->origin.set(-hx, -hy);
    b->size.set(2 * hx, 2 * hy);
  }
  void circle(B2Body* b, double r) {
    auto fd = core::make<B2FixtureDef>();
    fd->shape = core::make<B2CircleShape>(r);
    fd->density = 1.0;
    fd->friction = 0.6;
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
  // The moving bodies, in the world's order (the last made first).
  std::vector<B2Body*> dynamicBodies() const {
    std::vector<B2Body*> out;
    for (B2Body* b = world->getBodyList(); b; b = b->getNext())
      if (b->getType() == B2Body::b2_dynamicBody) out.push_back(b);
    return out;
  }
};

void buildPyramid(World& w) {
  B2Body* ground = w.body(0, 0.5, B2Body::b2_staticBody);
  w.box(ground, 30, 0.5, 0.0);
  for (int row = 0; row < 20; ++row)
    for (int i = 0; i < 20 - row; ++i)
      w.box(w.body(-9.5 + row * 0.5 + i, -0.5 - row, B2Body::b2_dynamicBody), 0.5, 0.5, 1.0);
  w.screen = B2AABB(B2Vec2(-40, -40), B2Vec2(40, 5));
  w.world->setScreenBounds(&w.screen);
}

void buildField(World& w) {
  constexpr int kColumns = 40;
  const double width = kColumns * 1.2;
  B2Body* ground = w.body(0, 0.5, B2Body::b2_staticBody);
  w.box(ground, width / 2 + 2, 0.5, 0.0);
  w.box(w.body(-width / 2 - 1, -20, B2Body::b2_staticBody), 0.5, 20, 0.0);
  w.box(w.body(width / 2 + 1, -20, B2Body::b2_staticBody), 0.5, 20, 0.0);
  int n = 0;
  for (int row = 0; row < 25; ++row) {
    for (int col = 0; col < kColumns; ++col, ++n) {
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

uint64_t bitsOf(double v) {
  return std::bit_cast<uint64_t>(v);
}

// FNV-1a over the bytes of each body's x, y and angle, in order.
uint64_t checksum(const std::vector<B2Body*>& bodies) {
  uint64_t h = 1469598103934665603ull;
  for (B2Body* b : bodies)
    for (double v : {b->getPosition().x, b->getPosition().y, b->getAngle()}) {
      const uint64_t bits = bitsOf(v);
      for (int i = 0; i < 8; ++i) {
        h ^= (bits >> (8 * i)) & 0xFFu;
        h *= 1099511628211ull;
      }
    }
  return h;
}

std::string hex(uint64_t bits) {
  char text[24];
  std::snprintf(text, sizeof text, "%016" PRIx64, bits);
  return text;
}

// x, y and angle of the body, each as the hex of its bits.
std::string pose(B2Body& b) {
  return hex(bitsOf(b.getPosition().x)) + " " + hex(bitsOf(b.getPosition().y)) + " " +
         hex(bitsOf(b.getAngle()));
}

struct Pinned {
  const char* scene;
  void (*build)(World&);
  size_t bodies;
  const char* checksum;
  // The first, the middle and the last of the moving bodies.
  const char* first;
  const char* middle;
  const char* last;
};

TEST(PhysicsPin, TheBenchmarkScenesEndOnTheirPinnedPosesBitForBit) {
  const Pinned pinned[] = {
      {"pyramid", buildPyramid, 210, "d0bd69fd2405c619",
       "bf5fb25d776a7a26 c03393b5b7f9a236 3f266c22d5f8726c",
       "401c1ff73ad90e47 c01621749cf4d89d bf6220b115caaf64",
       "c02315385a544ed0 bfe02fb45529fe10 3f31c42f779e453e"},
      {"field", buildField, 1000, "bc9c08357849886f",
       "4037666666666666 c03888601a00749f 0000000000000000",
       "bfe3333333333320 c028faffc0762b68 0000000000000000",
       "c037666666666666 bfdfdbe4332fda82 0000000000000000"},
  };
  for (const Pinned& p : pinned) {
    SCOPED_TRACE(p.scene);
    World w;
    p.build(w);
    w.steps(300);
    const std::vector<B2Body*> bodies = w.dynamicBodies();
    ASSERT_EQ(bodies.size(), p.bodies);
    EXPECT_EQ(hex(checksum(bodies)), p.checksum);
    EXPECT_EQ(pose(*bodies.front()), p.first);
    EXPECT_EQ(pose(*bodies[bodies.size() / 2]), p.middle);
    EXPECT_EQ(pose(*bodies.back()), p.last);
  }
}

}  // namespace
}  // namespace physics_pin
