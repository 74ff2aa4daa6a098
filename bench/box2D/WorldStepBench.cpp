// Steps of the physics world on two scenes: a 20-row pyramid of 210 boxes, and a field
// of circles and boxes dropped between two walls (1,000 and 2,000 bodies). Each run
// builds its scene untimed and times 1,000 steps of step(0.01, 3, 3); the counters give
// microseconds per step for the first 100 steps and for the rest, measured in the
// thread's CPU time (so that other load on the machine does not count), and the label
// a checksum of the final poses (equal across processes when the simulation is
// deterministic). Bounds: the pyramid at most 210 us per step, the 1,000-body
// field at most 650 us, the 2,000-body field at most 2.2 times the 1,000-body one.
#include <benchmark/benchmark.h>

#include <ctime>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "box2D/collision/B2AABB.h"
#include "box2D/collision/shapes/B2CircleShape.h"
#include "box2D/collision/shapes/B2PolygonShape.h"
#include "box2D/common/math/B2Vec2.h"
#include "box2D/dynamics/B2Body.h"
#include "box2D/dynamics/B2BodyDef.h"
#include "box2D/dynamics/B2ContactFilter.h"
#include "box2D/dynamics/B2Fixture.h"
#include "box2D/dynamics/B2FixtureDef.h"
#include "box2D/dynamics/B2World.h"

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

// Every group collides with every other.
const B2ContactFilter::CollisionMap kAllCollide(5, std::vector<bool>(5, true));

struct World {
  B2Vec2 gravity{0.0, 10.0};
  B2AABB screen;
  core::Ref<B2World> world;

  World() {
    B2ContactFilter::collisionMap = &kAllCollide;
    world = core::make<B2World>(&gravity, false);
  }
  B2Body* body(double x, double y, int32_t type) {
    auto bd = core::make<B2BodyDef>();
    bd->type = type;
    bd->position->set(x, y);
    bd->allowSleep = false;
    B2Body* b = world->createBody(*bd);
    return b;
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
  uint64_t checksum() const {
    uint64_t h = 1469598103934665603ull;
    auto mix = [&h](double v) {
      uint64_t bits;
      std::memcpy(&bits, &v, sizeof bits);
      for (int i = 0; i < 8; ++i) {
        h ^= (bits >> (8 * i)) & 0xFFu;
        h *= 1099511628211ull;
      }
    };
    for (B2Body* b = world->getBodyList(); b; b = b->getNext()) {
      mix(b->getPosition().x);
      mix(b->getPosition().y);
      mix(b->getAngle());
    }
    return h;
  }
};

// 20 rows, 210 boxes of 1 x 1 on a static ground whose top is y = 0.
void buildPyramid(World& w) {
  B2Body* ground = w.body(0, 0.5, B2Body::b2_staticBody);
  w.box(ground, 30, 0.5, 0.0);
  for (int row = 0; row < 20; ++row)
    for (int i = 0; i < 20 - row; ++i) w.box(w.body(-9.5 + row * 0.5 + i, -0.5 - row, B2Body::b2_dynamicBody), 0.5, 0.5, 1.0);
  w.screen = B2AABB(B2Vec2(-40, -40), B2Vec2(40, 5));
  w.world->setScreenBounds(&w.screen);
}

// columns x 25 rows spaced 1.2, circles (radius 0.5) and 1 x 1 boxes alternating,
// between two walls, above a ground whose top is y = 0.
void buildField(World& w, int columns) {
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

// The 1,000-body field's per-step time of each repetition, so that the k-th
// repetition of the 2,000-body field is set against the k-th of the 1,000.
std::vector<double> g_field1000PerStep;
size_t g_field2000Runs = 0;

double cpuMicros() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) * 1e6 + static_cast<double>(ts.tv_nsec) * 1e-3;
}

void runScene(benchmark::State& state, void (*build)(World&, int), int arg) {
  double first = 0.0, rest = 0.0;
  uint64_t checksum = 0;
  for (auto _ : state) {
    World w;
    build(w, arg);
    const double t0 = cpuMicros();
    for (int i = 0; i < 100; ++i) {
      w.world->step(0.01, 3, 3);
      w.world->clearForces();
    }
    const double t1 = cpuMicros();
    for (int i = 100; i < 1000; ++i) {
      w.world->step(0.01, 3, 3);
      w.world->clearForces();
    }
    const double t2 = cpuMicros();
    const double a = t1 - t0;
    const double b = t2 - t1;
    first += a / 100.0;
    rest += b / 900.0;
    state.SetIterationTime((a + b) * 1e-6);
    checksum = w.checksum();
  }
  const double runs = static_cast<double>(state.iterations());
  state.counters["us_per_step_first100"] = first / runs;
  state.counters["us_per_step_rest"] = rest / runs;
  const double perStep = (first * 100.0 + rest * 900.0) / 1000.0 / runs;
  state.counters["us_per_step"] = perStep;
  if (arg == 40) g_field1000PerStep.push_back(perStep);
  if (arg == 80 && g_field2000Runs < g_field1000PerStep.size())
    state.counters["scaling_vs_1000"] = perStep / g_field1000PerStep[g_field2000Runs];
  if (arg == 80) ++g_field2000Runs;
  char label[40];
  std::snprintf(label, sizeof label, "checksum=%016llx", static_cast<unsigned long long>(checksum));
  state.SetLabel(label);
}

void BM_WorldPyramid(benchmark::State& state) {
  runScene(state, [](World& w, int) { buildPyramid(w); }, 0);
}
BENCHMARK(BM_WorldPyramid)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_WorldField(benchmark::State& state) {
  runScene(state, buildField, static_cast<int>(state.range(0)));
}
// 40 columns give 1,000 bodies, 80 columns 2,000.
BENCHMARK(BM_WorldField)->Arg(40)->Arg(80)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
