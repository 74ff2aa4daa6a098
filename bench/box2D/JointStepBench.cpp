// Steps of a world of joints: a 100-link hinge chain swinging from the ground, 50 pairs
// joined by rigid sticks and 50 pairs joined by line joints with limits and motors, all
// kept apart so only the joints work. Each run builds the scene untimed, warms up for
// 200 steps and times 1,000 steps of step(0.01, 3, 3) in the thread's CPU time; the
// counters give microseconds per step and allocations per step after the warm-up.
#include <benchmark/benchmark.h>

#include <ctime>

#include "box2D/collision/B2AABB.h"
#include "box2D/collision/shapes/B2PolygonShape.h"
#include "box2D/common/Slots.h"
#include "box2D/common/math/B2Vec2.h"
#include "box2D/dynamics/B2Body.h"
#include "box2D/dynamics/B2BodyDef.h"
#include "box2D/dynamics/B2ContactFilter.h"
#include "box2D/dynamics/B2FixtureDef.h"
#include "box2D/dynamics/B2World.h"
#include "box2D/dynamics/joints/B2DistanceJointDef.h"
#include "box2D/dynamics/joints/B2LineJointDef.h"
#include "box2D/dynamics/joints/B2RevoluteJointDef.h"
#include "box2D/registerClasses.h"
#include "core/registerClasses.h"
#include "support/AllocationsAndSlots.h"

namespace {

using box2D::collision::B2AABB;
using box2D::collision::shapes::B2PolygonShape;
using box2D::common::math::B2Vec2;
using box2D::dynamics::B2Body;
using box2D::dynamics::B2BodyDef;
using box2D::dynamics::B2ContactFilter;
using box2D::dynamics::B2FixtureDef;
using box2D::dynamics::B2World;
using namespace box2D::dynamics::joints;

// No group collides with another: the joints alone hold the bodies.
const B2ContactFilter::CollisionMap kNoneCollide(5, std::vector<bool>(5, false));

struct JointWorld {
  B2Vec2 gravity{0.0, 10.0};
  B2AABB screen{B2Vec2(-1000, -1000), B2Vec2(1000, 1000)};
  core::Ref<B2World> world;

  JointWorld() {
    core::registerClasses();
    box2D::registerClasses();
    B2ContactFilter::collisionMap = &kNoneCollide;
    world = core::make<B2World>(&gravity, false);
    world->setScreenBounds(&screen);
  }
  B2Body* box(double x, double y, double hx, double hy, int32_t type = B2Body::b2_dynamicBody) {
    auto bd = core::make<B2BodyDef>();
    bd->type = type;
    bd->position->set(x, y);
    bd->allowSleep = false;
    B2Body* b = world->createBody(*bd);
    auto fd = core::make<B2FixtureDef>();
    fd->shape = B2PolygonShape::asBox(hx, hy);
    fd->density = 1.0;
    b->createFixture(*fd);
    return b;
  }

  void build() {
    // The chain: links 0.5 long, each hinged to the one before; the first to the ground.
    B2Body* prev = world->getGroundBody();
    for (int i = 0; i < 100; ++i) {
      B2Body* link = box(100.25 + 0.5 * i, -100.0, 0.25, 0.05);
      B2RevoluteJointDef h;
      h.initialize(prev, link, B2Vec2(100.0 + 0.5 * i, -100.0));
      world->createJoint(h);
      prev = link;
    }
    // Stick pendulums (a fixed block and a spinning box) in a row, and line-joint pairs on
    // rails above it, 4 units apart.
    for (int i = 0; i < 50; ++i) {
      const double x = -200.0 + 4.0 * i;
      B2Body* a = box(x, 0.0, 0.5, 0.5, B2Body::b2_staticBody);
      B2Body* b = box(x + 2.0, 0.0, 0.5, 0.5);
      b->setAngularVelocity(3.0);
      B2DistanceJointDef d;
      d.initialize(a, b, a->getWorldCenter(), b->getWorldCenter());
      world->createJoint(d);

      B2Body* rail = box(x, -20.0, 0.5, 0.5, B2Body::b2_staticBody);
      B2Body* car = box(x + 1.5, -20.0, 0.5, 0.5);
      B2LineJointDef l;
      l.initialize(rail, car, car->getWorldCenter(), B2Vec2(0.6, 0.8));
      l.enableLimit = true;
      l.lowerTranslation = -1.0;
      l.upperTranslation = 1.0;
      l.enableMotor = true;
      l.maxMotorForce = 20.0;
      l.motorSpeed = i % 2 ? 1.0 : -1.0;
      world->createJoint(l);
    }
  }
  void step() {
    world->step(0.01, 3, 3);
    world->clearForces();
  }
};

double cpuMicros() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) * 1e6 + static_cast<double>(ts.tv_nsec) * 1e-3;
}

void BM_JointWorld(benchmark::State& state) {
  double perStep = 0.0;
  double allocationsPerStep = 0.0;
  for (auto _ : state) {
    JointWorld w;
    w.build();
    for (int i = 0; i < 200; ++i) w.step();
    const size_t allocations = testsupport::allocationsAndSlots();
    const double t0 = cpuMicros();
    for (int i = 0; i < 1000; ++i) w.step();
    const double t1 = cpuMicros();
    allocationsPerStep += static_cast<double>(testsupport::allocationsAndSlots() - allocations) / 1000.0;
    perStep += (t1 - t0) / 1000.0;
    state.SetIterationTime((t1 - t0) * 1e-6);
  }
  const double runs = static_cast<double>(state.iterations());
  state.counters["us_per_step"] = perStep / runs;
  state.counters["allocations_per_step"] = allocationsPerStep / runs;
}
BENCHMARK(BM_JointWorld)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
