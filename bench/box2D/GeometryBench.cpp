// Broad phase, tree and narrow phase costs. Random boxes come from a fixed seed at a
// constant density (the world grows with the proxy count), so sizes compare fairly.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "box2D/collision/B2Collision.h"
#include "box2D/collision/B2DynamicTree.h"
#include "box2D/collision/B2DynamicTreeBroadPhase.h"
#include "box2D/collision/B2Manifold.h"
#include "box2D/collision/B2Distance.h"
#include "box2D/collision/B2DistanceInput.h"
#include "box2D/collision/B2DistanceOutput.h"
#include "box2D/collision/B2SimplexCache.h"
#include "box2D/collision/B2TOIInput.h"
#include "box2D/collision/B2TimeOfImpact.h"
#include "box2D/collision/IContactManager.h"
#include "box2D/collision/shapes/B2CircleShape.h"
#include "box2D/collision/shapes/B2PolygonShape.h"
#include "box2D/common/Slots.h"
#include "support/AllocationsAndSlots.h"

using namespace box2D::collision;
using box2D::common::math::B2Mat22;
using box2D::common::math::B2Transform;
using box2D::common::math::B2Vec2;

namespace {
constexpr double kBoxSize = 1.0;
constexpr double kAreaPerProxy = 16.0;  // constant density: about one box per 4 x 4 units

std::vector<B2AABB> randomBoxes(size_t n, uint32_t seed = 12345) {
  std::mt19937 rng(seed);
  const double side = std::sqrt(kAreaPerProxy * static_cast<double>(n));
  std::uniform_real_distribution<double> pos(0.0, side);
  std::vector<B2AABB> boxes;
  boxes.reserve(n);
  for (size_t i = 0; i < n; ++i) {
    const double x = pos(rng), y = pos(rng);
    boxes.emplace_back(B2Vec2(x, y), B2Vec2(x + kBoxSize, y + kBoxSize));
  }
  return boxes;
}

class CountingQuery : public QueryCallback {
 public:
  size_t hits = 0;
  bool queryCallback(B2DynamicTreeNode*) override {
    ++hits;
    return true;
  }
};

class CountingManager : public IContactManager {
 public:
  size_t pairs = 0;
  void addPair(core::Object*, core::Object*) override { ++pairs; }
};

core::Object* tag() {
  static core::Object t;
  return &t;
}

// Time of one box query against a tree of N proxies.
void BM_TreeQuery(benchmark::State& state) {
  const auto n = static_cast<size_t>(state.range(0));
  B2DynamicTree tree;
  for (const B2AABB& b : randomBoxes(n)) tree.createProxy(b, tag());
  const std::vector<B2AABB> queries = randomBoxes(1024, 999);
  CountingQuery q;
  size_t i = 0;
  for (auto _ : state) {
    tree.query(q, queries[i++ % queries.size()]);
  }
  benchmark::DoNotOptimize(q.hits);
  state.counters["height"] = tree.getHeight();
}
BENCHMARK(BM_TreeQuery)->RangeMultiplier(4)->Range(1024, 65536);

// updatePairs over N proxies that are all new, per proxy.
void BM_UpdatePairsNewProxies(benchmark::State& state) {
  const auto n = static_cast<size_t>(state.range(0));
  const std::vector<B2AABB> boxes = randomBoxes(n);
  CountingManager cm;
  core::Ref<B2DynamicTreeBroadPhase> previous;
  for (auto _ : state) {
    state.PauseTiming();
    // A world builds its broad phase once: the nodes come from fresh memory in creation
    // order, so the previous one is let go only after this one is built.
    auto bp = core::make<B2DynamicTreeBroadPhase>();
    for (const B2AABB& b : boxes) bp->createProxy(b, tag());
    previous = nullptr;
    state.ResumeTiming();
    bp->updatePairs(cm);
    state.PauseTiming();
    previous = bp;
    state.ResumeTiming();
  }
  state.SetComplexityN(state.range(0));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_UpdatePairsNewProxies)->RangeMultiplier(4)->Range(1024, 65536)->Complexity(benchmark::oNLogN)->Unit(benchmark::kMicrosecond);

// A steady step: a tenth of the proxies leave their fat boxes and are paired again.
void BM_UpdatePairsSteady(benchmark::State& state) {
  const auto n = static_cast<size_t>(state.range(0));
  const std::vector<B2AABB> boxes = randomBoxes(n);
  B2DynamicTreeBroadPhase bp;
  std::vector<B2DynamicTreeNode*> proxies;
  for (const B2AABB& b : boxes) proxies.push_back(bp.createProxy(b, tag()));
  CountingManager cm;
  bp.updatePairs(cm);
  const B2Vec2 shift(0.5, 0.0);
  auto step = [&](int phase) {
    for (size_t i = 0; i < n; i += 10) {
      B2AABB b = boxes[i];
      if (phase & 1) {
        b.lowerBound.add(shift);
        b.upperBound.add(shift);
      }
      bp.moveProxy(proxies[i], b, B2Vec2());  // a jump out of the fat box, margin 0.1
    }
    bp.updatePairs(cm);
  };
  for (int warm = 0; warm < 8; ++warm) step(warm);
  int phase = 0;
  for (auto _ : state) step(phase++);
  // Allocations counted apart from the timing loop, over steps of the warm broad phase.
  const size_t before = testsupport::allocationsAndSlots();
  constexpr int kCounted = 100;
  for (int k = 0; k < kCounted; ++k) step(phase++);
  state.counters["allocs_per_iter"] = static_cast<double>(testsupport::allocationsAndSlots() - before) / kCounted;
  state.counters["pairs"] = static_cast<double>(cm.pairs);
}
BENCHMARK(BM_UpdatePairsSteady)->Arg(4096)->Unit(benchmark::kMicrosecond);

// Manifolds of two boxes in contact, rotated a little so both clips run.
void BM_CollidePolygons(benchmark::State& state) {
  auto a = core::make<shapes::B2PolygonShape>();
  auto b = core::make<shapes::B2PolygonShape>();
  a->setAsBox(0.5, 0.5);
  b->setAsBox(0.5, 0.5);
  const B2Transform xfA(B2Vec2(0, 0), B2Mat22::fromAngle(0.0));
  const B2Transform xfB(B2Vec2(0.1, 0.995), B2Mat22::fromAngle(0.02));
  B2Manifold m;
  B2Collision::collidePolygons(m, *a, xfA, *b, xfB);
  if (m.m_pointCount == 0) state.SkipWithError("boxes not in contact");
  for (auto _ : state) {
    B2Collision::collidePolygons(m, *a, xfA, *b, xfB);
    benchmark::DoNotOptimize(m.m_pointCount);
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["points"] = m.m_pointCount;
  const size_t before = testsupport::allocationsAndSlots();
  constexpr int kCounted = 10000;
  for (int k = 0; k < kCounted; ++k) B2Collision::collidePolygons(m, *a, xfA, *b, xfB);
  state.counters["allocs_per_iter"] = static_cast<double>(testsupport::allocationsAndSlots() - before) / kCounted;
}
BENCHMARK(BM_CollidePolygons);

// Allocations of one call of f, counted over many calls after a warm-up call.
template <class F>
double allocationsPerCall(F&& f) {
  f();
  const size_t before = testsupport::allocationsAndSlots();
  constexpr int kCounted = 1000;
  for (int k = 0; k < kCounted; ++k) f();
  return static_cast<double>(testsupport::allocationsAndSlots() - before) / kCounted;
}

core::Ref<shapes::B2PolygonShape> rotatedBox() {
  auto b = core::make<shapes::B2PolygonShape>();
  b->setAsOrientedBox(0.5, 0.5, B2Vec2(0, 0), 0.3);
  return b;
}

// Distance of two separated boxes, from scratch (no cache) as the overlap test runs it.
void BM_Distance(benchmark::State& state) {
  auto a = rotatedBox(), b = rotatedBox();
  B2DistanceProxy pa, pb;
  pa.set(*a);
  pb.set(*b);
  const B2Transform xfA(B2Vec2(0, 0), B2Mat22::fromAngle(0.0));
  const B2Transform xfB(B2Vec2(2.5, 0.7), B2Mat22::fromAngle(1.0));
  B2DistanceInput input;
  input.proxyA = &pa;
  input.proxyB = &pb;
  input.transformA = &xfA;
  input.transformB = &xfB;
  input.useRadii = true;
  B2SimplexCache cache;
  B2DistanceOutput output;
  auto run = [&] {
    cache.count = 0;
    B2Distance::distance(output, cache, input);
  };
  for (auto _ : state) {
    run();
    benchmark::DoNotOptimize(output.distance);
  }
  state.counters["allocs_per_iter"] = allocationsPerCall(run);
}
BENCHMARK(BM_Distance);

void BM_TestOverlap(benchmark::State& state) {
  auto a = rotatedBox();
  auto c = core::make<shapes::B2CircleShape>(0.5);
  const B2Transform xfA(B2Vec2(0, 0), B2Mat22::fromAngle(0.0));
  const B2Transform xfB(B2Vec2(0.9, 0.2), B2Mat22::fromAngle(0.0));
  bool hit = false;
  auto run = [&] { hit = shapes::B2Shape::testOverlap(*a, xfA, *c, xfB); };
  for (auto _ : state) {
    run();
    benchmark::DoNotOptimize(hit);
  }
  state.counters["allocs_per_iter"] = allocationsPerCall(run);
}
BENCHMARK(BM_TestOverlap);

// Two boxes swept through each other, stopped before they touch.
void BM_TimeOfImpact(benchmark::State& state) {
  auto a = rotatedBox(), b = rotatedBox();
  B2TOIInput input;
  input.proxyA.set(*a);
  input.proxyB.set(*b);
  input.sweepA.c0.set(0, 0);
  input.sweepA.c.set(0, 0);
  input.sweepB.c0.set(4, 0.3);
  input.sweepB.c.set(-4, 0.3);
  input.sweepB.a = 1.0;
  input.tolerance = 0.005;
  double alpha = 0;
  auto run = [&] { alpha = B2TimeOfImpact::timeOfImpact(input); };
  for (auto _ : state) {
    run();
    benchmark::DoNotOptimize(alpha);
  }
  state.counters["alpha"] = alpha;
  state.counters["allocs_per_iter"] = allocationsPerCall(run);
}
BENCHMARK(BM_TimeOfImpact);

// A row of boxes inserted in order along a line: the insertion rule builds a chain.
void BM_TreeRowInOrder(benchmark::State& state) {
  const auto n = static_cast<int>(state.range(0));
  int height = 0;
  for (auto _ : state) {
    B2DynamicTree tree;
    for (int i = 0; i < n; ++i) tree.createProxy(B2AABB(B2Vec2(i * 2.0, 0), B2Vec2(i * 2.0 + 1, 1)), tag());
    height = tree.getHeight();
    CountingQuery q;
    tree.query(q, B2AABB(B2Vec2(n - 1.0, 0), B2Vec2(n + 1.0, 1)));
    benchmark::DoNotOptimize(q.hits);
  }
  state.counters["height"] = height;
}
BENCHMARK(BM_TreeRowInOrder)->Arg(256)->Arg(1024)->Unit(benchmark::kMicrosecond);
}  // namespace
