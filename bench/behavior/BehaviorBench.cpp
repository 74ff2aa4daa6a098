// Messages and attribute access through a behaviour manager against the same
// work done by direct C++ calls, and the allocations of the per-step paths
// once warm: a shout with prepared arguments, a by-name field access, an
// unheard property change (each with one name, and alternating between four
// behaviours' names) and a logic step over 1,000 waiting tasks.

#include <benchmark/benchmark.h>

#include "behavior/Behavior.h"
#include "behavior/BehaviorManager.h"
#include "behavior/SceneScript.h"
#include "behavior/TimedTask.h"
#include "core/ClassBuilder.h"
#include "core/Reflect.h"
#include "core/Trace.h"
#include "engine/Engine.h"
#include "support/AllocationsAndSlots.h"
#include "support/SceneBuilder.h"

namespace {

using com::tessary::Engine;
using com::tessary::behavior::Behavior;
using com::tessary::behavior::BehaviorManager;
using com::tessary::behavior::SceneScript;
using com::tessary::behavior::TimedTask;
using core::Dynamic;
using core::make;
using core::Ref;

// A scene script that answers "ping" and one that leaves it to forwardMessage.
class Pinger : public SceneScript {
  DD_OBJECT(Pinger)
 public:
  Pinger(int32_t, Engine*) {}
  double speed = 0;
  int32_t pings = 0;
  [[gnu::noinline]] Dynamic ping(const Dynamic& v) {
    ++pings;
    return v;
  }
  void forwardMessage(const std::string&) override { ++pings; }
  // The direct counterpart of a read and a write of speed.
  [[gnu::noinline]] double getSpeed() const { return speed; }
  [[gnu::noinline]] void setSpeed(double v) { speed = v; }
};
class Silent : public Pinger {
  DD_OBJECT(Silent)
 public:
  using Pinger::Pinger;
};

DD_DEFINE_CLASS(Pinger, "bench.Pinger")
DD_DEFINE_CLASS(Silent, "bench.Silent")
void Pinger::registerClass() {
  core::ClassBuilder<Pinger>(staticClass())
      .parent<SceneScript>()
      .ctor<int32_t, Engine*>()
      .field("speed", &Pinger::speed)
      .method("ping", &Pinger::ping);
}
void Silent::registerClass() {
  core::ClassBuilder<Silent>(staticClass()).parent<SceneScript>().ctor<int32_t, Engine*>();
}

// Ten scene behaviours over a running engine, every other one answering.
struct Tenfold {
  scenebuilder::Scene scene;
  Ref<BehaviorManager> manager = make<BehaviorManager>();
  std::vector<Pinger*> scripts;
  Tenfold() {
    static bool registered = [] {
      scenebuilder::registerAllOnce();
      Pinger::registerClass();
      Silent::registerClass();
      return true;
    }();
    (void)registered;
    core::setTraceEnabled(false);
    Engine& e = scene.engine();
    for (int i = 0; i < 10; ++i) {
      auto b = make<Behavior>(&e, &e, i, "B" + std::to_string(i), i % 2 ? "bench.Silent" : "bench.Pinger",
                              true, false, make<core::StringMap>(), "scene", false);
      manager->add(b);
    }
    manager->initScripts();
    for (const Dynamic& d : manager->behaviors->items())
      scripts.push_back(static_cast<Pinger*>(d.as<Behavior>()->script.get()));
  }
};

// Allocations (heap blocks and physics pool slots) per call of a warm path,
// counted over calls of their own after the timed loop, so that the timed
// loop holds the call alone, as the direct counterparts' loops do.
template <typename Call>
double allocationsPerCall(Call&& call) {
  constexpr int kCalls = 10000;
  const uint64_t before = testsupport::allocationsAndSlots();
  for (int i = 0; i < kCalls; ++i) call();
  return static_cast<double>(testsupport::allocationsAndSlots() - before) / kCalls;
}

void BM_ShoutToTenBehaviorsFiveAnswering(benchmark::State& state) {
  Tenfold t;
  const Dynamic args[] = {Dynamic(1)};
  const std::string msg = "ping";
  auto shout = [&] {
    Dynamic r = t.manager->call(msg, core::Args(args));
    benchmark::DoNotOptimize(r);
  };
  for (auto _ : state) shout();
  state.counters["allocs_per_shout"] = allocationsPerCall(shout);
}

// The direct counterpart: ten virtual calls.
void BM_TenVirtualCalls(benchmark::State& state) {
  Tenfold t;
  std::vector<com::tessary::behavior::Script*> scripts(t.scripts.begin(), t.scripts.end());
  const std::string msg = "ping";
  for (auto _ : state) {
    for (auto* s : scripts) s->forwardMessage(msg);
    benchmark::ClobberMemory();
  }
}

void BM_GetValue(benchmark::State& state) {
  Tenfold t;
  const std::string behaviour = "B4", attribute = "speed";
  auto get = [&] {
    Dynamic v = t.manager->getAttribute(behaviour, attribute);
    benchmark::DoNotOptimize(v);
  };
  for (auto _ : state) get();
  state.counters["allocs_per_access"] = allocationsPerCall(get);
}

void BM_SetValueUnheard(benchmark::State& state) {
  Tenfold t;
  const std::string behaviour = "B4", attribute = "speed";
  const Dynamic value(2.5);
  auto set = [&] { t.manager->setAttribute(behaviour, attribute, value); };
  for (auto _ : state) set();
  state.counters["allocs_per_access"] = allocationsPerCall(set);
}

// The same accesses alternating between four behaviours, so that no access
// finds its names in the manager's kept last lookup.
const std::string kFourBehaviours[] = {"B0", "B2", "B4", "B6"};

void BM_GetValueFourNames(benchmark::State& state) {
  Tenfold t;
  const std::string attribute = "speed";
  size_t turn = 0;
  auto get = [&] {
    Dynamic v = t.manager->getAttribute(kFourBehaviours[turn++ & 3], attribute);
    benchmark::DoNotOptimize(v);
  };
  for (auto _ : state) get();
  state.counters["allocs_per_access"] = allocationsPerCall(get);
}

void BM_SetValueUnheardFourNames(benchmark::State& state) {
  Tenfold t;
  const std::string attribute = "speed";
  const Dynamic value(2.5);
  size_t turn = 0;
  auto set = [&] { t.manager->setAttribute(kFourBehaviours[turn++ & 3], attribute, value); };
  for (auto _ : state) set();
  state.counters["allocs_per_access"] = allocationsPerCall(set);
}

void BM_DirectFieldRead(benchmark::State& state) {
  Tenfold t;
  Pinger* p = t.scripts[4];
  for (auto _ : state) {
    Dynamic v(p->getSpeed());
    benchmark::DoNotOptimize(v);
  }
}

void BM_DirectFieldWrite(benchmark::State& state) {
  Tenfold t;
  Pinger* p = t.scripts[4];
  const Dynamic value(2.5);
  for (auto _ : state) {
    benchmark::DoNotOptimize(value);
    p->setSpeed(value.toFloat());
  }
}

// A logic step of an empty scene with 1,000 tasks that are not yet due.
void BM_StepOverThousandWaitingTasks(benchmark::State& state) {
  Tenfold t;
  Engine& e = t.scene.engine();
  auto f = core::Function::make([](core::Args) { return Dynamic(); });
  for (int i = 0; i < 1000; ++i) e.addTask(Dynamic(make<TimedTask>(f, 1 << 30, false, nullptr)));
  for (int i = 0; i < 10; ++i) e.update(Engine::STEP_SIZE);
  uint64_t allocs = 0, n = 0;
  for (auto _ : state) {
    const uint64_t before = testsupport::allocationsAndSlots();
    e.update(Engine::STEP_SIZE);
    allocs += testsupport::allocationsAndSlots() - before;
    ++n;
  }
  state.counters["allocs_per_step"] = static_cast<double>(allocs) / static_cast<double>(n);
}

BENCHMARK(BM_ShoutToTenBehaviorsFiveAnswering);
BENCHMARK(BM_TenVirtualCalls);
BENCHMARK(BM_GetValue);
BENCHMARK(BM_SetValueUnheard);
BENCHMARK(BM_GetValueFourNames);
BENCHMARK(BM_SetValueUnheardFourNames);
BENCHMARK(BM_DirectFieldRead);
BENCHMARK(BM_DirectFieldWrite);
BENCHMARK(BM_StepOverThousandWaitingTasks)->Unit(benchmark::kMicrosecond);

}  // namespace
