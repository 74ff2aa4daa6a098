#pragma once
// Small fakes of the later subsystems' objects (display objects, actors,
// collision records, tasks) and seams that record what the engine calls, so
// the engine's own rules can be tested without those subsystems.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/ClassBuilder.h"
#include "engine/Config.h"
#include "engine/Engine.h"
#include "engine/seams/Seams.h"

namespace engine_test {

using com::tessary::Engine;
namespace seams = com::tessary::seams;

// A display object reached by name (x, y, scale), as the engine reaches the
// root, master and HUD.
class FakeDisplay : public core::Object {
  DD_OBJECT(FakeDisplay)
 public:
  double x = 0, y = 0, scaleX = 1, scaleY = 1;
  int initScreenCalls = 0;
  std::function<void(bool)> onInitScreen;
};

class FakeActor : public core::Object {
 public:
  seams::ActorView v;
  int updates = 0;
  bool onScreenCache = false;
  bool handlesCollisions = true;
  bool paused = false;
  std::function<void(FakeActor&)> onUpdate;
};

class FakeShape : public core::Object {
 public:
  int32_t groupID = 0;
  core::Ref<FakeActor> owner;
};

class FakeCollision : public core::Object {
 public:
  seams::CollisionView c;
  bool mirrored = false;
};

class FakeRegion : public core::Object {};

// The root display class as the engine core reaches it by name ("Universal"):
// its logical size and the game reload and tracing statics.
class FakeUniversal : public core::Object {
  DD_OBJECT(FakeUniversal)
 public:
  static inline double logicalWidth = 320;
  static inline double logicalHeight = 200;
  static inline int reloads = 0;
  static inline bool tracingForced = false;
};

class FakeTask : public core::Object {
 public:
  bool done = false;
  int updates = 0;
  std::function<void(FakeTask&)> onUpdate;
};

// Records every seam call by name, in order; the accessors answer for fakes.
class RecordingSeams : public seams::InputSeam,
                       public seams::GameDataSeam,
                       public seams::SceneDisplaySeam,
                       public seams::ActorSeam,
                       public seams::PhysicsSeam,
                       public seams::BehaviorSeam,
                       public seams::GraphicsSeam {
 public:
  RecordingSeams() { installAll(); }
  ~RecordingSeams() override { restoreAll(); }

  std::vector<std::string> calls;
  void log(const std::string& s) { calls.push_back(s); }
  std::vector<std::string> take() { return std::exchange(calls, {}); }

  // Input state.
  double mouseX_ = 0, mouseY_ = 0;
  bool mousePressed_ = false, mouseReleased_ = false, mouseDown_ = false;
  std::vector<std::string> pressedControls, releasedControls;

  // ---- input ----
  void loadInputConfig() override { log("Input.loadInputConfig"); }
  void enable() override { log("Input.enable"); }
  void define(const std::string& c, const core::Ref<core::Array>& k) override {
    log("Input.define " + c + " " + k->toString());
  }
  void update() override { log("Input.update"); }
  double mouseX() override { return mouseX_; }
  double mouseY() override { return mouseY_; }
  bool mousePressed() override { return mousePressed_; }
  bool mouseReleased() override { return mouseReleased_; }
  bool mouseDown() override { return mouseDown_; }
  bool pressed(const std::string& c) override { return contains(pressedControls, c); }
  bool released(const std::string& c) override { return contains(releasedControls, c); }
  void resetJoystick() override { log("Joystick.resetStatics"); }
  void resetInput() override { log("Input.resetStatics"); }

  // ---- game data ----
  void dataGet() override { log("Data.get"); }
  void gameModelGet() override { log("GameModel.get"); }
  void loadScenes() override { log("GameModel.loadScenes"); }
  std::vector<int32_t> activeAtlasIDs() override { return activeAtlases; }
  core::Ref<core::StringMap> defaultAttributes() override { return attributes; }
  bool buildScene(Engine& e, int32_t id) override {
    log("buildScene " + std::to_string(id));
    if (sceneObject) e.scene = sceneObject;
    return true;
  }
  void cleanup(Engine&) override { log("cleanup"); }
  void reloadScaledResources() override { log("Data.reloadScaledResources"); }
  core::Ref<core::Object> currentClip(core::Object& ch) override {
    log("currentClip");
    return clipOf(ch);
  }
  void clearCurrentSound(core::Object&) override { log("clearCurrentSound"); }
  void resetFont() override { log("Font.resetStatics"); }
  void resetGameModel() override { log("GameModel.resetStatics"); }
  void resetSoundChannel() override { log("SoundChannel.resetStatics"); }
  void resetAnimation() override { log("Animation.resetStatics"); }
  void resetData() override { log("Data.resetStatics"); }
  void updateAnimations(double) override { log("Animation.updateAll"); }

  std::vector<int32_t> activeAtlases;
  core::Ref<core::StringMap> attributes;
  core::Ref<core::Object> sceneObject;
  std::function<core::Ref<core::Object>(core::Object&)> clipOf = [](core::Object&) { return core::Ref<core::Object>(); };

  // ---- scene display ----
  bool updateTile(core::Object&, double) override {
    log("Tile.update");
    return tileChanges;
  }
  void updateLayerPosition(core::Object&, double, double, double) override { log("updatePosition"); }
  void clearOverlays(Engine&) override { log("clearOverlays"); }
  void redrawTiles(Engine&, bool all) override { log(std::string("redrawTiles ") + (all ? "all" : "moved")); }
  void resetTileLayer() override { log("TileLayer.resetStatics"); }
  void drawColorBackground(core::Object&, core::Object&, int w, int h) override {
    log("drawColorBackground " + std::to_string(w) + "x" + std::to_string(h));
  }
  bool tileChanges = false;

  // ---- actors ----
  core::Object* asActor(const core::Dynamic& v) override { return v.as<FakeActor>(); }
  seams::ActorView view(core::Object& a) override { return static_cast<FakeActor&>(a).v; }
  void setOnScreenCache(core::Object& a, bool on) override { static_cast<FakeActor&>(a).onScreenCache = on; }
  void innerUpdate(core::Object& a, double, bool) override {
    auto& f = static_cast<FakeActor&>(a);
    log("innerUpdate " + std::to_string(f.v.ID));
    ++f.updates;
    if (f.onUpdate) f.onUpdate(f);
  }
  void setHandlesCollisions(core::Object& a, bool on) override { static_cast<FakeActor&>(a).handlesCollisions = on; }
  void updateDrawingMatrix(core::Object& a, bool) override {
    log("updateDrawingMatrix " + std::to_string(static_cast<FakeActor&>(a).v.ID));
  }
  void removeActor(Engine&, core::Object& a) override { log("removeActor " + std::to_string(static_cast<FakeActor&>(a).v.ID)); }
  void recycleActor(Engine&, core::Object& a) override {
    log("recycleActor " + std::to_string(static_cast<FakeActor&>(a).v.ID));
  }
  void pause(core::Object& a) override { static_cast<FakeActor&>(a).paused = true; }
  void unpause(core::Object& a) override { static_cast<FakeActor&>(a).paused = false; }
  void setLocation(core::Object& a, double x, double y) override {
    auto& f = static_cast<FakeActor&>(a);
    f.v.realX = x;
    f.v.realY = y;
  }
  void drawActors(Engine&) override { log("drawActors"); }
  void scaleChanged(Engine&) override { log("scaleChanged"); }
  core::Object* asRegion(const core::Dynamic& v) override { return v.as<FakeRegion>(); }
  void regionInnerUpdate(core::Object&, double, bool hud) override { log(std::string("Region.innerUpdate ") + (hud ? "true" : "false")); }
  seams::CollisionView collision(core::Object& r) override { return static_cast<FakeCollision&>(r).c; }
  int32_t shapeGroupID(core::Object& s) override { return static_cast<FakeShape&>(s).groupID; }
  core::Object* shapeActor(core::Object& s) override { return static_cast<FakeShape&>(s).owner.get(); }
  core::Ref<core::Object> mirrored(core::Object& r) override {
    auto& rec = static_cast<FakeCollision&>(r);
    auto m = core::make<FakeCollision>();
    m->c = {rec.c.otherActor, rec.c.thisActor, rec.c.otherShape, rec.c.thisShape, false};
    m->mirrored = true;
    return m;
  }
  void resetActor() override { log("Actor.resetStatics"); }
  void resetCollision() override { log("Collision.resetStatics"); }
  void resetCollisionPoint() override { log("CollisionPoint.resetStatics"); }
  void resetCollisionInfo() override { log("CollisionInfo.resetStatics"); }

  // ---- physics ----
  void setScreenBounds(core::Object&, double lx, double ly, double ux, double uy) override {
    log("setScreenBounds " + core::numberToString(lx) + " " + core::numberToString(ly) + " " +
        core::numberToString(ux) + " " + core::numberToString(uy));
  }
  void step(core::Object&, double dt, int vi, int pi) override {
    log("world.step " + core::numberToString(dt) + " " + std::to_string(vi) + " " + std::to_string(pi));
  }
  void clearForces(core::Object&) override { log("world.clearForces"); }
  void drawDebugData(core::Object&) override { log("world.drawDebugData"); }

  // ---- behaviours ----
  void setScriptEngine(Engine*) override { log("Script.engine"); }
  void setMousePressedAt(int x, int y) override { log("Script.mp " + std::to_string(x) + "," + std::to_string(y)); }
  void setMouseReleasedAt(int x, int y) override { log("Script.mr " + std::to_string(x) + "," + std::to_string(y)); }
  bool taskDone(core::Object& t) override { return static_cast<FakeTask&>(t).done; }
  void taskUpdate(core::Object& t, double) override {
    auto& f = static_cast<FakeTask&>(t);
    ++f.updates;
    log("task.update");
    if (f.onUpdate) f.onUpdate(f);
  }
  void resetScript() override { log("Script.resetStatics"); }

  // ---- graphics ----
  void initialize() override { log("GLUtil.initialize"); }
  void beginFrameDrawing(Engine&) override { log("beginFrameDrawing"); }
  void drawScene(Engine&) override { log("drawScene"); }
  void visitStringCache() override { log("G.visitStringCache"); }
  void updateTweens(int ms) override { log("TweenManager.update " + std::to_string(ms)); }
  void rebuild(core::Object&) override { log("pass.rebuild"); }
  void capture(core::Object&) override { log("pass.capture"); }
  void renderToBackBuffer() override { log("setRenderToBackBuffer"); }
  core::Ref<core::Object> shaderModel(core::Object& pass) override { return core::Ref<core::Object>(&pass); }
  core::Ref<core::Object> parentModel(core::Object& pass) override {
    auto it = parents.find(&pass);
    return it == parents.end() ? nullptr : it->second;
  }
  core::Dynamic getConfigText(const std::string& path) override {
    auto it = texts.find(path);
    return it == texts.end() ? core::Dynamic() : core::Dynamic(it->second);
  }
  void resetG() override { log("G.resetStatics"); }
  void resetTweenManager() override { log("TweenManager.resetStatics"); }
  void resetUtils() override { log("Utils.resetStatics"); }

  std::map<core::Object*, core::Ref<core::Object>> parents;
  std::map<std::string, std::string> texts;

 private:
  static bool contains(const std::vector<std::string>& v, const std::string& s) {
    for (const auto& e : v)
      if (e == s) return true;
    return false;
  }
  void installAll() {
    seams::install(static_cast<seams::InputSeam*>(this));
    seams::install(static_cast<seams::GameDataSeam*>(this));
    seams::install(static_cast<seams::SceneDisplaySeam*>(this));
    seams::install(static_cast<seams::ActorSeam*>(this));
    seams::install(static_cast<seams::PhysicsSeam*>(this));
    seams::install(static_cast<seams::BehaviorSeam*>(this));
    seams::install(static_cast<seams::GraphicsSeam*>(this));
  }
  void restoreAll() {
    seams::install(static_cast<seams::InputSeam*>(nullptr));
    seams::install(static_cast<seams::GameDataSeam*>(nullptr));
    seams::install(static_cast<seams::SceneDisplaySeam*>(nullptr));
    seams::install(static_cast<seams::ActorSeam*>(nullptr));
    seams::install(static_cast<seams::PhysicsSeam*>(nullptr));
    seams::install(static_cast<seams::BehaviorSeam*>(nullptr));
    seams::install(static_cast<seams::GraphicsSeam*>(nullptr));
  }
};

// An engine begun over a fake root with the shipped settings (tracing on),
// a 320 x 200 view and recording seams.
class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    com::tessary::Config::data = core::Dynamic();
    com::tessary::Config::loadFromString(R"({"stageWidth": 320, "stageHeight": 200, "initSceneID": 6,
      "gameScale": 3.0, "physicsMode": "NORMAL_PHYSICS"})");
    Engine::resetStatics();
    root = core::make<FakeDisplay>();
    root->scaleX = root->scaleY = 3;
    rec.sceneObject = core::make<FakeDisplay>();
    engine = core::make<Engine>(core::Ref<core::Object>(root));
    Engine::screenWidth = 320;
    Engine::screenHeight = 200;
    Engine::screenWidthHalf = 160;
    Engine::screenHeightHalf = 100;
    engine->lastTime = 0;  // the tests drive the timer values themselves
    engine->master = core::make<FakeDisplay>();
    engine->hudLayer = core::make<FakeDisplay>();
    rec.take();
  }
  void TearDown() override {
    Engine::resetStatics();
    Engine::random = savedRandom;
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

  RecordingSeams rec;
  core::Ref<FakeDisplay> root;
  core::Ref<Engine> engine;
  std::function<double()> savedRandom = Engine::random;
};

}  // namespace engine_test
