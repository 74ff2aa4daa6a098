// The engine's logic step over many actors: 500 normal-mode boxes dropped in
// a 25 x 20 grid onto a terrain floor and 500 simple-mode boxes walking on a
// tile floor, measured after 300 untimed steps. The world step alone is timed
// too, so the actors' share is the difference. Variants: nobody listening;
// every actor listening (its own list, the type pair, the group pair) with
// 20 regions over the pile. Each reports the allocations of a warm step (heap
// blocks and the physics' pool slots) and, beside them, the entries of the
// engine's pair table.

#include <benchmark/benchmark.h>

#include "box2D/common/Slots.h"
#include "box2D/dynamics/B2World.h"
#include "core/Trace.h"
#include "engine/Engine.h"
#include "models/Actor.h"
#include "models/PhysicsMode.h"
#include "models/Region.h"
#include "models/Terrain.h"
#include "models/actor/ActorType.h"
#include "support/AllocationsAndSlots.h"
#include "support/SceneBuilder.h"

namespace {

using com::tessary::Engine;
using com::tessary::models::Actor;
using core::Dynamic;
using core::make;
using core::Ref;

enum class Listening { Nobody, Everyone, OwnOnly };

struct Pile {
  scenebuilder::Scene scene;
  std::vector<Ref<Actor>> actors;
  std::vector<Ref<Actor>> walkers;

  // Walkers stopped by a wall turn round.
  void turn() {
    for (auto& w : walkers)
      if (w->xSpeed == 0) w->xSpeed = w->getX() < 900 ? 20 : -20;
  }

  explicit Pile(Listening who)
      : scene({.gravityY = 10, .width = 1200, .height = 600, .collide = {{3, 1}, {3, 3}, {4, 1}}}) {
    core::setTraceEnabled(false);
    Engine& e = scene.engine();
    Engine::screenWidth = 1200;
    Engine::screenHeight = 600;
    // The pile's floor is one terrain piece; the walkers walk on 32 px tiles
    // between two tile walls.
    e.createBoxTerrainRegion(0, 560, 600, 40);
    std::vector<std::pair<int32_t, int32_t>> tiles;
    for (int32_t c = 19; c < 37; ++c) tiles.emplace_back(c, 17);
    for (int32_t r = 14; r < 17; ++r) {
      tiles.emplace_back(19, r);
      tiles.emplace_back(36, r);
    }
    scene.tiles(32, 32, tiles);
    auto box = scene.sprite(16, 16);
    auto dropped = scene.type(5, 3, box);
    auto walker = scene.type(7, 4, box, com::tessary::models::PhysicsMode::SIMPLE_PHYSICS);
    for (int32_t row = 0; row < 20; ++row)
      for (int32_t column = 0; column < 25; ++column)
        actors.push_back(scene.place(dropped, 50 + column * 20, 100 + row * 20));
    for (int32_t i = 0; i < 500; ++i) {
      Ref<Actor> w = scene.place(walker, 640 + (i * 997) % 500, 528);
      w->xSpeed = i % 2 ? 20 : -20;
      walkers.push_back(w);
      actors.push_back(w);
    }
    if (who != Listening::Nobody) {
      auto own = core::Function::make([](core::Args) { return Dynamic(); });
      for (auto& a : actors) {
        a->collisionListeners->push(Dynamic(own));
        ++a->collisionListenerCount;
      }
      if (who == Listening::Everyone) {
        for (auto [k1, k2] : {std::pair{5, 5}, {7, 7}, {1000003, 1000003}, {1000004, 1000004}}) {
          if (!e.collisionListeners->exists(k1)) e.collisionListeners->set(k1, Dynamic(make<core::IntMap>()));
          auto list = make<core::Array>();
          list->push(Dynamic(own));
          e.collisionListeners->get(k1).as<core::IntMap>()->set(k2, Dynamic(list));
        }
        for (int32_t i = 0; i < 20; ++i) e.createBoxRegion(50 + i * 25, 100, 25, 400);
      } else {
        e.collisionPairs = nullptr;  // no pair sets: only this work's allocations count
      }
    }
    for (int i = 0; i < 300; ++i) {
      turn();
      scene.step();
    }
  }
};

// Entries of the engine's pair table after a step: each is a new table entry
// of that step (the table is emptied at the start of every step).
uint64_t pairEntries(Engine& e) {
  if (!e.collisionPairs) return 0;
  uint64_t n = e.collisionPairs->size();
  for (auto& entry : *e.collisionPairs)
    if (auto* set = entry.second.as<core::IntMap>()) n += set->size();
  return n;
}

void run(benchmark::State& state, Listening who) {
  Pile pile(who);
  Engine& e = pile.scene.engine();
  uint64_t allocs = 0, entries = 0, steps = 0;
  for (auto _ : state) {
    state.PauseTiming();
    pile.turn();
    state.ResumeTiming();
    const uint64_t before = testsupport::allocationsAndSlots();
    e.update(Engine::STEP_SIZE);
    allocs += testsupport::allocationsAndSlots() - before;
    state.PauseTiming();
    entries += pairEntries(e);
    ++steps;
    state.ResumeTiming();
  }
  const auto perStep = [&](uint64_t n) { return static_cast<double>(n) / static_cast<double>(steps); };
  state.counters["allocs_per_step"] = perStep(allocs);
  // The pair table's entries, for scale: the table reuses its room, so they
  // are not allocations once it has held as many.
  state.counters["pair_entries_per_step"] = perStep(entries);
}

void BM_StepNobodyListening(benchmark::State& state) { run(state, Listening::Nobody); }
void BM_StepOwnListenersOnly(benchmark::State& state) { run(state, Listening::OwnOnly); }
void BM_StepEveryoneListening(benchmark::State& state) { run(state, Listening::Everyone); }

// The world's step alone over the same pile.
void BM_WorldStepAlone(benchmark::State& state) {
  Pile pile(state.range(0) ? Listening::Everyone : Listening::Nobody);
  box2D::dynamics::B2World* w = pile.scene.world();
  for (auto _ : state) {
    w->step(0.01, 3, 3);
    w->clearForces();
  }
}

BENCHMARK(BM_StepNobodyListening)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StepOwnListenersOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StepEveryoneListening)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WorldStepAlone)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
