// Entering the largest packaged scene: the engine's change of scene to it
// (the clean-up of the one before, its load and the heap's trim; the budget is
// 50 ms), and the scene's own load of its two files against
// the bare cost of reading them (the fetch, the record reader over the bytes
// and a walk over every record and every tile run; the load may cost at most
// ten times that).

#include <benchmark/benchmark.h>

#include "app/registerAllClasses.h"
#include "core/Trace.h"
#include "engine/Config.h"
#include "engine/Engine.h"
#include "engine/Universal.h"
#include "io/zrf/Typedefs.h"
#include "io/zrf/scene/ZrfActorInstance.h"
#include "io/zrf/scene/ZrfScene.h"
#include "io/zrf/scene/physics/ZrfRegion.h"
#include "io/zrf/shape/ZrfWireframe.h"
#include "models/GameModel.h"
#include "models/Scene.h"
#include "platform/assets/Assets.h"
#include "platform/io/ByteArray.h"
#include "platform/render/Renderer.h"
#include "zrf/io/ZrfDynamicList.h"
#include "zrf/io/ZrfIntList.h"
#include "zrf/io/ZrfList.h"
#include "zrf/io/ZrfReader.h"

namespace {

using com::tessary::Config;
using com::tessary::Engine;
namespace rz = com::tessary::io::zrf;

// The packaged level with the most placements.
constexpr int32_t kLargest = 0;

Engine& engineOnce() {
  static core::Ref<Engine> engine = [] {
    // The game's allocator settings, which its renderer sets at start-up.
    platform::render::Renderer::keepFrameMemoryMapped();
    registerAllClasses();
    core::setTraceEnabled(false);
    platform::assets::setRootPath(DD_GAME_ASSET_DIR);
    Config::data = core::Dynamic();
    Config::loadFromString(R"({"stageWidth": 960, "stageHeight": 600, "gameScale": 1.0, "initSceneID": 6})");
    Universal::logicalWidth = 960;
    Universal::logicalHeight = 600;
    static core::Ref<Universal> root = core::make<Universal>();
    return core::make<Engine>(root);
  }();
  return *engine;
}

void BM_EnterLargestScene(benchmark::State& state) {
  Engine& engine = engineOnce();
  engine.sceneToEnter = kLargest;
  for (auto _ : state) engine.enterScene();
  state.counters["budget_fraction"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * 50e-3,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_EnterLargestScene)->Unit(benchmark::kMillisecond);

void BM_SceneLoad(benchmark::State& state) {
  engineOnce();
  auto* scene = com::tessary::models::GameModel::get().scenes->get(kLargest).as<com::tessary::models::Scene>();
  for (auto _ : state) {
    scene->load();
    benchmark::DoNotOptimize(scene->layers.get());
    scene->unload();
  }
}
BENCHMARK(BM_SceneLoad)->Unit(benchmark::kMicrosecond);

// What any load must do: fetch both files, open the record reader and touch
// every record and every tile run once.
void BM_SceneFilesRead(benchmark::State& state) {
  engineOnce();
  const std::string base = "assets/data/scene-" + std::to_string(kLargest);
  for (auto _ : state) {
    auto bytes = platform::assets::getBytes(base + ".zrf");
    auto reader = core::make<::zrf::io::ZrfReader>(rz::Typedefs::get(), false, true);
    reader->readData(std::move(bytes->bytes()));
    auto record = reader->getRoot().asRef<rz::scene::ZrfScene>();
    int64_t sum = record->getDepth() + record->getWidth();
    auto& actors = record->getActorInstances();
    for (int32_t i = 0, n = actors.length(); i < n; ++i) {
      auto& a = actors.getNext<rz::scene::ZrfActorInstance>();
      sum += a.getAid() + a.getX() + a.getY() + a.getZ() + a.getId();
    }
    for (auto* list : {&record->getLayers(), &record->getJoints()})
      for (int32_t i = 0, n = list->length(); i < n; ++i) sum += list->readObject().isNull();
    auto& regions = record->getRegions();
    for (int32_t i = 0, n = regions.length(); i < n; ++i) sum += regions.getNext<rz::scene::physics::ZrfRegion>().getId();
    auto& wires = record->getTerrain();
    for (int32_t i = 0, n = wires.length(); i < n; ++i) sum += wires.getNext<rz::shape::ZrfWireframe>().getPoints().length();
    auto tiles = platform::assets::getBytes(base + ".scn");
    while (tiles && tiles->bytesAvailable() >= 2) sum += tiles->readShort();
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_SceneFilesRead)->Unit(benchmark::kMicrosecond);

}  // namespace
