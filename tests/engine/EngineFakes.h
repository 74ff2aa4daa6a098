#pragma once
// The engine tests' fixture and fakes. Everything else is real: the engine
// runs over a small game data set, the root display object, its layers, the
// physics world, the game model and the sound channels, headless.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "behavior/Script.h"
#include "box2D/dynamics/ContactOwner.h"
#include "core/ClassBuilder.h"
#include "engine/Config.h"
#include "engine/Data.h"
#include "engine/Engine.h"
#include "engine/Universal.h"
#include "input/Input.h"
#include "models/GameModel.h"
#include "models/Actor.h"
#include "models/Scene.h"
#include "models/actor/Animation.h"
#include "models/scene/Layer.h"
#include "platform/display/Sprite.h"
#include "support/GameDataSet.h"
#include "utils/motion/TweenManager.h"

namespace engine_test {

using com::tessary::Engine;

// An object of no particular class (where the engine expects a layer).
class FakeObject : public core::Object {};

// The start-up class the root display object forwards the game reload to.
class FakeApplicationMain : public core::Object {
  DD_OBJECT(FakeApplicationMain)
 public:
  static inline int reloads = 0;
};

// Records what the real classes and the test's probes report, in order.
class CallRecorder {
 public:
  std::vector<std::string> calls;
  void log(const std::string& s) { calls.push_back(s); }
  std::vector<std::string> take() { return std::exchange(calls, {}); }
};

// The game data the engine tests run over: scenes 3, 6 and 7 (320 x 200 in
// cells of 16 pixels, without layers or actors), the atlases 4
// and 9 loaded in every scene and 5 not, and a default attribute "lives"
// holding a list.
void writeEngineDataSet(gamedata::DataSet& set);

// An engine begun over the real root display object (scaled 3 times) with the
// shipped settings, a 320 x 200 view, the engine data set and a call recorder.
class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    com::tessary::Config::data = core::Dynamic();
    com::tessary::Config::loadFromString(R"({"stageWidth": 320, "stageHeight": 200, "initSceneID": 6,
      "gameScale": 3.0, "physicsMode": "NORMAL_PHYSICS"})");
    Engine::resetStatics();
    com::tessary::Input::resetStatics();
    resetModel();
    writeEngineDataSet(set);
    Universal::logicalWidth = 320;
    Universal::logicalHeight = 200;
    root = core::make<Universal>();
    root->setScaleX(3);
    root->setScaleY(3);
    engine = core::make<Engine>(root);
    Engine::screenWidth = 320;
    Engine::screenHeight = 200;
    Engine::screenWidthHalf = 160;
    Engine::screenHeightHalf = 100;
    engine->lastTime = 0;  // the tests drive the timer values themselves
    rec.take();
  }
  void TearDown() override {
    for (auto& a : actors) a->destroy();
    actors.clear();
    com::tessary::behavior::Script::resetStatics();
    Engine::resetStatics();
    com::tessary::Input::resetStatics();
    Engine::random = savedRandom;
    resetModel();
    com::tessary::models::actor::Animation::resetStatics();
    com::tessary::utils::motion::TweenManager::resetStatics();
  }
  static void resetModel() {
    com::tessary::Data::resetStatics();
    com::tessary::models::GameModel::resetStatics();
  }

  // An actor of the mode, 10 by 10 at the scene's corner, registered under
  // its identifier; its step and recycling are logged as "innerUpdate <id>"
  // and "recycleActor <id>" (through its updated and killed listeners).
  core::Ref<com::tessary::models::Actor> addActor(int32_t id, int32_t mode = 1) {
    com::tessary::models::Actor::Args args;
    args.engine = engine.get();
    args.ID = id;
    args.physicsMode = mode;
    args.width = args.height = 10;
    auto a = com::tessary::models::Actor::create(args);
    a->cacheWidth = a->cacheHeight = 10;
    const std::string tag = std::to_string(id);
    a->whenUpdatedListeners->push(core::Dynamic(listener([this, tag](core::Args) { rec.log("innerUpdate " + tag); })));
    a->whenKilledListeners->push(core::Dynamic(listener([this, tag](core::Args) { rec.log("recycleActor " + tag); })));
    engine->allActors->set(id, core::Dynamic(a));
    actors.push_back(a);
    return a;
  }
  // Actors made here are destroyed after the test (their listeners hold the test).
  std::vector<core::Ref<com::tessary::models::Actor>> actors;

  static core::Ref<core::Function> listener(std::function<void(core::Args)> fn) {
    return core::Function::make([fn = std::move(fn)](core::Args a) {
      fn(a);
      return core::Dynamic();
    });
  }

  gamedata::DataSet set;
  CallRecorder rec;
  core::Ref<Universal> root;
  core::Ref<Engine> engine;
  std::function<double()> savedRandom = Engine::random;
};

}  // namespace engine_test
