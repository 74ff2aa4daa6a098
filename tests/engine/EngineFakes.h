#pragma once
// Fakes of the objects of subsystems not built yet (actors, collision
// records, regions, timed tasks) and seams that record what the engine calls
// of them. Everything that exists is real: the engine runs over a small game
// data set, the root display object, its layers, the physics world, the game
// model and the sound channels, headless.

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
#include "engine/seams/Seams.h"
#include "input/Input.h"
#include "models/GameModel.h"
#include "models/Scene.h"
#include "models/actor/Animation.h"
#include "models/scene/Layer.h"
#include "platform/display/Sprite.h"
#include "support/GameDataSet.h"
#include "utils/motion/TweenManager.h"

namespace engine_test {

using com::tessary::Engine;
namespace seams = com::tessary::seams;

// An actor as the frame loop and dispatch see it; it owns bodies and fixtures
// the way an actor does.
class FakeActor : public core::Object, public box2D::dynamics::ContactOwner {
 public:
  seams::ActorView v;
  int updates = 0;
  bool onScreenCache = false;
  bool handlesCollisions = true;
  bool paused = false;
  std::function<void(FakeActor&)> onUpdate;
};

class FakeCollision : public core::Object {
 public:
  seams::CollisionView c;
  bool mirrored = false;
};

class FakeRegion : public core::Object {};

class FakeTask : public core::Object {
 public:
  bool done = false;
  int updates = 0;
  std::function<void(FakeTask&)> onUpdate;
};

// The start-up class the root display object forwards the game reload to.
class FakeApplicationMain : public core::Object {
  DD_OBJECT(FakeApplicationMain)
 public:
  static inline int reloads = 0;
};

// Records every seam call by name, in order; the accessors answer for fakes.
class RecordingSeams : public seams::SceneDisplaySeam,
                       public seams::ActorSeam,
                       public seams::BehaviorSeam,
                       public seams::GraphicsSeam {
 public:
  RecordingSeams() { installAll(); }
  ~RecordingSeams() override { restoreAll(); }

  std::vector<std::string> calls;
  void log(const std::string& s) { calls.push_back(s); }
  std::vector<std::string> take() { return std::exchange(calls, {}); }
  // Called at every seam call with its name, before it is logged; a test
  // checks there what the real classes did up to that point.
  std::function<void(const std::string&)> onCall;

  // ---- scene building ----
  bool buildScene(Engine& e, int32_t id) override {
    note("buildScene " + std::to_string(id));
    return seams::emptyScene().buildScene(e, id);
  }
  void cleanup(Engine&) override { note("cleanup"); }

  // ---- actors ----
  core::Object* asActor(const core::Dynamic& v) override { return v.as<FakeActor>(); }
  core::Object* actorOf(box2D::dynamics::ContactOwner& o) override { return dynamic_cast<FakeActor*>(&o); }
  seams::ActorView view(core::Object& a) override { return static_cast<FakeActor&>(a).v; }
  void setOnScreenCache(core::Object& a, bool on) override { static_cast<FakeActor&>(a).onScreenCache = on; }
  void innerUpdate(core::Object& a, double, bool) override {
    auto& f = static_cast<FakeActor&>(a);
    note("innerUpdate " + std::to_string(f.v.ID));
    ++f.updates;
    if (f.onUpdate) f.onUpdate(f);
  }
  void setHandlesCollisions(core::Object& a, bool on) override { static_cast<FakeActor&>(a).handlesCollisions = on; }
  void updateDrawingMatrix(core::Object& a, bool) override {
    note("updateDrawingMatrix " + std::to_string(static_cast<FakeActor&>(a).v.ID));
  }
  void removeActor(Engine&, core::Object& a) override { note("removeActor " + std::to_string(static_cast<FakeActor&>(a).v.ID)); }
  void recycleActor(Engine&, core::Object& a) override {
    note("recycleActor " + std::to_string(static_cast<FakeActor&>(a).v.ID));
  }
  void pause(core::Object& a) override { static_cast<FakeActor&>(a).paused = true; }
  void unpause(core::Object& a) override { static_cast<FakeActor&>(a).paused = false; }
  void setLocation(core::Object& a, double x, double y) override {
    auto& f = static_cast<FakeActor&>(a);
    f.v.realX = x;
    f.v.realY = y;
  }
  void drawActors(Engine&) override { note("drawActors"); }
  void scaleChanged(Engine&) override { note("scaleChanged"); }
  core::Object* asRegion(const core::Dynamic& v) override { return v.as<FakeRegion>(); }
  void regionInnerUpdate(core::Object&, double, bool hud) override {
    note(std::string("Region.innerUpdate ") + (hud ? "true" : "false"));
  }
  seams::CollisionView collision(core::Object& r) override { return static_cast<FakeCollision&>(r).c; }
  core::Ref<core::Object> mirrored(core::Object& r) override {
    auto& rec = static_cast<FakeCollision&>(r);
    auto m = core::make<FakeCollision>();
    m->c = {rec.c.otherActor, rec.c.thisActor, rec.c.otherShape, rec.c.thisShape, false};
    m->mirrored = true;
    return m;
  }
  void resetActor() override { note("Actor.resetStatics"); }
  void resetCollision() override { note("Collision.resetStatics"); }
  void resetCollisionPoint() override { note("CollisionPoint.resetStatics"); }
  void resetCollisionInfo() override { note("CollisionInfo.resetStatics"); }

  // ---- behaviours ----
  bool taskDone(core::Object& t) override { return static_cast<FakeTask&>(t).done; }
  void taskUpdate(core::Object& t, double) override {
    auto& f = static_cast<FakeTask&>(t);
    ++f.updates;
    note("task.update");
    if (f.onUpdate) f.onUpdate(f);
  }

  // ---- graphics ----
  void initialize() override { note("GLUtil.initialize"); }
  core::Ref<core::Object> newG() override { return nullptr; }
  void beginFrameDrawing(Engine&) override { note("beginFrameDrawing"); }
  void drawScene(Engine&) override { note("drawScene"); }
  void visitStringCache() override { note("G.visitStringCache"); }
  void setDrawingScale(core::Object&, double) override { note("G.scale"); }
  void updateScaleListeners(Universal&) override { note("updateScaleListeners"); }
  void resetG() override { note("G.resetStatics"); }

 private:
  void note(const std::string& s) {
    if (onCall) onCall(s);
    log(s);
  }
  void installAll() {
    seams::install(static_cast<seams::SceneDisplaySeam*>(this));
    seams::install(static_cast<seams::ActorSeam*>(this));
    seams::install(static_cast<seams::BehaviorSeam*>(this));
    seams::install(static_cast<seams::GraphicsSeam*>(this));
  }
  void restoreAll() {
    seams::install(static_cast<seams::SceneDisplaySeam*>(nullptr));
    seams::install(static_cast<seams::ActorSeam*>(nullptr));
    seams::install(static_cast<seams::BehaviorSeam*>(nullptr));
    seams::install(static_cast<seams::GraphicsSeam*>(nullptr));
  }
};

// The game data the engine tests run over: scenes 3, 6 and 7, the atlases 4
// and 9 loaded in every scene and 5 not, and a default attribute "lives"
// holding a list.
void writeEngineDataSet(gamedata::DataSet& set);

// An engine begun over the real root display object (scaled 3 times) with the
// shipped settings, a 320 x 200 view, the engine data set and recording seams.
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
    rec.onCall = nullptr;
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

  // An actor registered under its identifier.
  core::Ref<FakeActor> addActor(int32_t id, int32_t mode = 1) {
    auto a = core::make<FakeActor>();
    a->v.ID = id;
    a->v.physicsMode = mode;
    a->v.cacheWidth = a->v.cacheHeight = 10;
    engine->allActors->set(id, core::Dynamic(a));
    return a;
  }

  static core::Ref<core::Function> listener(std::function<void(core::Args)> fn) {
    return core::Function::make([fn = std::move(fn)](core::Args a) {
      fn(a);
      return core::Dynamic();
    });
  }

  gamedata::DataSet set;
  RecordingSeams rec;
  core::Ref<Universal> root;
  core::Ref<Engine> engine;
  std::function<double()> savedRandom = Engine::random;
};

}  // namespace engine_test
