#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <stdexcept>

#include "EngineFakes.h"
#include "behavior/Script.h"
#include "behavior/TimedTask.h"
#include "box2D/collision/shapes/B2PolygonShape.h"
#include "box2D/dynamics/B2Body.h"
#include "box2D/dynamics/B2BodyDef.h"
#include "box2D/dynamics/B2DebugDraw.h"
#include "box2D/dynamics/B2DebugDrawTarget.h"
#include "box2D/dynamics/B2TimeStep.h"
#include "box2D/dynamics/B2World.h"
#include "box2D/dynamics/controllers/B2Controller.h"
#include "graphics/G.h"
#include "graphics/transitions/Transition.h"
#include "models/Actor.h"
#include "models/Region.h"
#include "models/actor/Animation.h"
#include "models/scene/Layer.h"
#include "models/scene/Tile.h"
#include "models/scene/TileLayer.h"
#include "models/scene/Tileset.h"
#include "models/scene/layers/RegularLayer.h"
#include "platform/display/BitmapData.h"
#include "utils/motion/Easing.h"
#include "utils/motion/TweenFloat.h"
#include "utils/motion/TweenManager.h"

namespace engine_test {
namespace {

using box2D::common::math::B2Vec2;
using box2D::dynamics::B2Body;
using box2D::dynamics::B2World;
using com::tessary::Input;
using com::tessary::behavior::Script;
using com::tessary::behavior::TimedTask;
using com::tessary::graphics::transitions::Transition;
using com::tessary::models::Region;
using com::tessary::models::actor::Animation;
using com::tessary::utils::motion::Easing;
using com::tessary::utils::motion::TweenFloat;
using com::tessary::utils::motion::TweenManager;

// A controller of the world: it logs the world's steps and, when the world
// draws its debug data, its own drawing.
class StepProbe : public box2D::dynamics::controllers::B2Controller {
 public:
  explicit StepProbe(CallRecorder& rec) : rec_(rec) {}
  void step(const box2D::dynamics::B2TimeStep& s) override { rec_.log("world.step " + core::numberToString(s.dt)); }
  void draw(box2D::dynamics::B2DebugDraw&) override { rec_.log("world.drawDebugData"); }

 private:
  CallRecorder& rec_;
};

class NullTarget : public box2D::dynamics::B2DebugDrawTarget {
 public:
  void clear() override {}
  void lineStyle(double, int32_t, double) override {}
  void moveTo(double, double) override {}
  void lineTo(double, double) override {}
  void beginFill(int32_t, double) override {}
  void endFill() override {}
  void drawCircle(double, double, double) override {}
};

// A physics world with a step probe and a debug drawer that draws the
// controllers, as a scene's physics set-up would give the engine.
struct ProbedWorld {
  explicit ProbedWorld(CallRecorder& rec) : world(core::make<B2World>(&gravity, true)), probe(core::make<StepProbe>(rec)) {
    world->addController(probe.get());
    auto drawer = core::make<box2D::dynamics::B2DebugDraw>();
    drawer->setSprite(core::make<NullTarget>());
    drawer->setFlags(box2D::dynamics::B2DebugDraw::e_controllerBit);
    world->setDebugDraw(drawer);
    box2D::dynamics::B2BodyDef def;
    def.type = B2Body::b2_dynamicBody;
    def.position->set(10, 10);  // inside the view, where the world simulates
    body = world->createBody(def);
    auto box = core::make<box2D::collision::shapes::B2PolygonShape>();
    box->setAsBox(1, 1);
    body->createFixture2(box, 1.0);
  }
  B2Vec2 gravity{0, 10};
  core::Ref<B2World> world;
  core::Ref<StepProbe> probe;
  B2Body* body = nullptr;
};

// A transition that records the engine's calls to it.
class RecordingTransition : public Transition {
 public:
  RecordingTransition(CallRecorder& rec, std::string name, double duration) : Transition(duration), rec_(rec), name_(std::move(name)) {}
  void start() override {
    rec_.log(name_ + ".start");
    active = true;
  }
  void cleanup() override { rec_.log(name_ + ".cleanup"); }
  void update(double) override {
    if (onUpdate) onUpdate();
    rec_.log(name_ + ".update");
  }
  std::function<void()> onUpdate;
  void draw(core::Object*) override { rec_.log(name_ + ".draw"); }

 private:
  CallRecorder& rec_;
  std::string name_;
};

// A scene layer that records where the step moves it.
class ProbeLayer : public com::tessary::models::scene::layers::RegularLayer {
 public:
  explicit ProbeLayer(CallRecorder& rec) : RegularLayer(0, "probe", 0, 1, 1, 1, 10), rec_(rec) {}
  void updatePosition(double x, double, double) override { rec_.log("updatePosition " + core::numberToString(x)); }

 private:
  CallRecorder& rec_;
};

size_t count(const std::vector<std::string>& v, const std::string& s) { return std::count(v.begin(), v.end(), s); }

TEST_F(EngineTest, FramesFifteenMillisecondsApartRunOneOneTwoSteps) {
  ASSERT_EQ(engine->lastTime, 0.0);
  // The input's end of step follows every logic step: each one puts the
  // wheel delta that a step's listener set back to 0.
  size_t ends = 0;
  engine->whenUpdatedListeners->push(core::Dynamic(listener([&](core::Args) {
    if (Input::mouseWheelDelta == 0) ++ends;
    Input::mouseWheelDelta = 1;
  })));
  auto stepEnds = [&] {
    if (Input::mouseWheelDelta == 0) ++ends;
    Input::mouseWheelDelta = 1;
    return std::exchange(ends, 0);
  };
  Input::mouseWheelDelta = 1;
  struct Frame {
    double time;
    size_t steps;
    double acc;
  };
  for (Frame f : {Frame{15, 1, 5}, Frame{30, 1, 10}, Frame{45, 2, 5}}) {
    engine->frame(f.time);
    EXPECT_EQ(stepEnds(), f.steps) << f.time;
    EXPECT_EQ(engine->acc, f.acc) << f.time;
    EXPECT_EQ(engine->lastTime, f.time);
  }
  // A second-long gap counts as 200 ms.
  engine->frame(1045);
  EXPECT_EQ(stepEnds(), 20u);
  EXPECT_EQ(Engine::elapsedTime, 200);
  EXPECT_EQ(Engine::totalElapsedTime, 245);
  // acc exactly 10 runs nothing.
  engine->acc = 10;
  engine->postUpdate(1045);
  EXPECT_EQ(stepEnds(), 0u);
}

// Time owed or a step size written by name never keeps a frame stepping for
// good. A watchdog ends a frame that runs 1000 steps.
TEST_F(EngineTest, AFrameRunsNoMoreStepsThanTheCapLeavesRoomFor) {
  int steps = 0;
  engine->whenUpdatedListeners->push(core::Dynamic(listener([&](core::Args) {
    if (++steps == 1000) throw std::runtime_error("the frame would not end");
  })));
  struct Case {
    const char* what;
    double acc;
    int32_t stepSize;
    int steps;
  };
  for (const Case& c : {Case{"a day owed", 86400000, 10, 22}, Case{"steps of 1 ms", 86400000, 1, 211},
                        Case{"steps of no time", 15, 0, 0}, Case{"steps of less than none", 15, -10, 0}}) {
    steps = 0;
    Engine::STEP_SIZE = c.stepSize;
    engine->acc = c.acc;
    engine->lastTime = 0;
    EXPECT_NO_THROW(engine->frame(0)) << c.what;
    EXPECT_EQ(steps, c.steps) << c.what;
    EXPECT_LE(engine->acc, std::max(c.stepSize, 0) + 15) << c.what;
  }
  Engine::STEP_SIZE = 10;
  engine->whenUpdatedListeners->clear();
}

TEST_F(EngineTest, OneStepRunsInItsFixedOrder) {
  Engine::DEBUG_DRAW = true;
  ProbedWorld physics(rec);
  engine->world = physics.world;
  // A region with an arrival to report, and an actor on screen.
  core::Ref<Region> region = Region::create(engine.get(), 0, 0, {});
  com::tessary::models::Actor::Args visitorArgs;
  visitorArgs.ID = 50;
  visitorArgs.physicsMode = 2;
  auto visitor = com::tessary::models::Actor::create(visitorArgs);
  region->addActor(visitor.get());
  engine->regions->set(0, core::Dynamic(region));
  engine->regions->set(1, core::Dynamic(core::make<core::Array>()));  // not a region: skipped
  // The animated tile changes its frame every step: the actors see it before,
  // the transition after.
  auto tile = core::make<com::tessary::models::scene::Tile>(1, -1, "", 0, std::vector<int32_t>{0, 0}, nullptr,
                                                            nullptr, nullptr);
  engine->animatedTiles->push(core::Dynamic(tile));
  auto logTile = [&] { rec.log("tile at frame " + std::to_string(tile->currFrame)); };
  auto actor = addActor(1);
  actor->colX = 100;
  actor->whenUpdatedListeners->push(core::Dynamic(listener([&](core::Args) { logTile(); })));
  engine->layers->set(0, core::Dynamic(core::make<ProbeLayer>(rec)));
  engine->layers->set(1, core::Dynamic(core::make<FakeObject>()));  // not a layer: skipped
  engine->addTask(core::Dynamic(
      core::make<TimedTask>(listener([&](core::Args) { rec.log("task.update"); }), 0, false, nullptr)));
  Input::mousePressed = true;
  Input::mouseX = 31;
  Input::mouseY = 62;
  // The tweens and the world's screen box are observed before the mouse,
  // the shared animation clock between the regions and the actors.
  auto tween = core::make<TweenFloat>();
  tween->tween(0, 100, Easing::linear, 100);
  auto clock = Animation::create(1, "clock", nullptr, nullptr, nullptr, true, true, 1, 1, 0, 0, nullptr, 1, 1, 1);
  Animation::allAnimations->push(core::Dynamic(clock));
  auto clockAt = [&] { rec.log("animation clock at " + core::numberToString(clock->sharedTimer)); };
  region->whenActorEntersListeners->push(core::Dynamic(listener([&](core::Args) {
    clockAt();
    rec.log("Region.innerUpdate true");
  })));
  actor->whenUpdatedListeners->insert(0, core::Dynamic(listener([&](core::Args) { clockAt(); })));
  auto logTo = [&](const char* what) { return core::Dynamic(listener([&, what](core::Args) { rec.log(what); })); };
  // The pressed listener sees the tweens advanced, the world's screen box
  // set and the press position stored for the scripts.
  Script::mpx = Script::mpy = 0;
  engine->whenMousePressedListeners->push(core::Dynamic(listener([&](core::Args) {
    const auto* box = physics.world->getScreenBounds();
    ASSERT_NE(box, nullptr);
    rec.log("tween at " + core::numberToString(tween->value) + ", screen box " +
            core::numberToString(box->lowerBound.x) + " " + core::numberToString(box->lowerBound.y) + " " +
            core::numberToString(box->upperBound.x) + " " + core::numberToString(box->upperBound.y));
    rec.log("Script.mp " + core::numberToString(Script::mpx) + "," + core::numberToString(Script::mpy));
    rec.log("pressed listener");
  })));
  engine->whenMouseMovedListeners->push(logTo("moved listener"));
  engine->whenUpdatedListeners->push(core::Dynamic(listener([&](core::Args) {
    rec.log("updated listener");
    physics.body->applyForce(B2Vec2(5, 0), physics.body->getWorldCenter());
  })));
  auto keyList = core::make<core::Array>();
  keyList->push(logTo("key listener"));
  engine->whenKeyPressedListeners->set("jump", core::Dynamic(keyList));
  engine->hasKeyPressedListeners = true;
  Input::define("jump", core::make<core::Array>(std::vector<core::Dynamic>{38}));
  Input::simulateKeyPress("jump");
  auto entering = core::make<RecordingTransition>(rec, "enter", 1.0);
  entering->onUpdate = logTile;
  engine->enter = entering;
  engine->enter->active = true;
  Engine::cameraX = 30;
  Engine::SCALE = 1;
  engine->update(10);
  EXPECT_EQ(rec.take(),
            (std::vector<std::string>{"tween at 10, screen box 3 0 35 20", "Script.mp 31,62", "pressed listener",
                                      "moved listener", "task.update", "key listener", "updated listener",
                                      "world.step 0.01", "world.drawDebugData", "animation clock at 0",
                                      "Region.innerUpdate true", "animation clock at 10", "innerUpdate 1",
                                      "tile at frame 0", "tile at frame 1", "enter.update", "updatePosition 30"}));
  EXPECT_TRUE(engine->tileUpdated);
  // The forces of the step were cleared after it.
  EXPECT_EQ(physics.body->m_force.x, 0);
  EXPECT_GT(physics.body->getLinearVelocity().x, 0);
  EXPECT_EQ(engine->debugLayer->x(), -30);
  EXPECT_FALSE(engine->keyPollOccurred);
  region->destroy();
}

TEST_F(EngineTest, ASceneWorldIsSteppedEveryStepUntilPhysicsIsOff) {
  ProbedWorld physics(rec);
  engine->world = physics.world;
  engine->update(10);
  engine->update(10);
  const double y = physics.body->getPosition().y;
  EXPECT_GT(y, 10);  // gravity moved the body
  EXPECT_EQ(rec.take(), (std::vector<std::string>{"world.step 0.01", "world.step 0.01"}));
  Engine::NO_PHYSICS = true;
  Engine::DEBUG_DRAW = true;
  engine->update(10);
  EXPECT_TRUE(rec.take().empty());
  EXPECT_EQ(physics.body->getPosition().y, y);
}

TEST_F(EngineTest, NoStepWithoutScene) {
  auto tween = core::make<TweenFloat>();
  tween->tween(0, 100, Easing::linear, 100);
  engine->scene = nullptr;
  engine->update(10);
  EXPECT_TRUE(rec.take().empty());
  EXPECT_EQ(tween->value, 0);
}

TEST_F(EngineTest, DrawRunsInItsFixedOrder) {
  // An interactive layer with an overlay drawing and one tile, and the HUD's
  // overlay: cleared before the frame's drawing, the tiles redrawn after the
  // actors' drawing.
  namespace ms = com::tessary::models::scene;
  Engine::SCALE = 1;
  auto tileset = core::make<ms::Tileset>(5, -1, "", 1, 1, 16, 16, true, std::vector<core::Ref<ms::Tile>>());
  tileset->tiles.push_back(ms::Tile::create(0, -1, "", 0, {100}, nullptr, nullptr, tileset.get()));
  tileset->pixels = platform::display::BitmapData::create(16, 16, true, 0);
  tileset->setupFLTileset();
  engine->scene->tileWidth = engine->scene->tileHeight = 16;
  auto tiles = core::make<ms::TileLayer>(0, engine->scene.get(), 4, 4);
  tiles->setTileAt(1, 1, tileset->tiles[0]);
  auto layer = core::make<ms::Layer>(0, "ground", 0, 1, 1, 1, 10, tiles);
  layer->cameraMoved = false;  // all redraw for the changed tile
  engine->interactiveLayers->push(core::Dynamic(layer));
  layer->overlay->graphics().drawRect(0, 0, 5, 5);
  engine->hudLayer->overlay->graphics().drawRect(0, 0, 5, 5);
  auto tilesShown = [&] { return tiles->tilemaps().empty() ? 0 : tiles->tilemaps()[0].second->numTiles(); };
  using com::tessary::graphics::G;
  using com::tessary::graphics::_G::TemporaryImage;
  ASSERT_TRUE(engine->g);
  G& g = *engine->g;
  // A text cache entry shows when the cache is aged; something drawn on the
  // transition layer before the frame shows when that surface is cleared.
  auto entry = core::make<TemporaryImage>();
  entry->lifetime = 3;
  G::drawnStringCache->set("order-probe", core::Dynamic(entry));
  G::drawnStringCacheKeys->push(core::Dynamic("order-probe"));
  engine->transitionLayer->graphics().beginFill(0xFF0000);
  engine->transitionLayer->graphics().drawRect(0, 0, 5, 5);
  engine->transitionLayer->graphics().endFill();
  auto state = [&] {
    return std::string(g.graphics.get() == engine->transitionLayer.get() ? "T" : "-") +
           (engine->transitionLayer->graphics().empty() ? "c" : "-") + (g.drawActor ? "a" : "s") +
           (g.alpha == 1 && g.strokeSize == 0 && g.font.get() == g.defaultFont.get() ? "r" : "-") +
           std::to_string(entry->lifetime);
  };
  // Listeners of actors and of a previous frame leave the context bound and styled.
  g.drawActor = true;
  g.alpha = 0.5;
  g.strokeSize = 3;
  g.x = g.y = 7;
  // Overlays cleared and tiles redrawn before the scene's listeners.
  auto overlaysClear = [&] {
    return layer->overlay->graphics().empty() && engine->hudLayer->overlay->graphics().empty();
  };
  engine->whenDrawingListeners->push(core::Dynamic(listener([&](core::Args a) {
    EXPECT_EQ(a.size(), 4u);
    EXPECT_EQ(a[0].as<G>(), &g);
    EXPECT_EQ(g.x, 0);
    EXPECT_EQ(g.y, 0);
    EXPECT_FALSE(g.actor);
    rec.log("drawing listener sees " + state() + (overlaysClear() ? ", overlays clear" : ", overlays drawn") +
            ", tiles shown " + std::to_string(tilesShown()));
  })));
  engine->leave = core::make<RecordingTransition>(rec, "leave", 1.0);
  engine->leave->active = true;
  engine->tileUpdated = true;
  engine->draw();
  EXPECT_EQ(rec.take(), (std::vector<std::string>{"drawing listener sees Tcsr3, overlays clear, tiles shown 1",
                                                  "leave.draw"}));
  EXPECT_EQ(entry->lifetime, 2);  // aged once, after the listeners
  EXPECT_FALSE(engine->tileUpdated);
  EXPECT_FALSE(layer->cameraMoved);
  G::drawnStringCache->remove(std::string("order-probe"));
  G::drawnStringCacheKeys->clear();
}

TEST_F(EngineTest, MouseMovedAndDraggedFollowTheTruncatedPosition) {
  int moved = 0, dragged = 0;
  engine->whenMouseMovedListeners->push(core::Dynamic(listener([&](core::Args) { ++moved; })));
  engine->whenMouseDraggedListeners->push(core::Dynamic(listener([&](core::Args) { ++dragged; })));
  Engine::SCALE = 2;
  Input::mouseX = 9;  // 4.5 -> 4
  Input::mouseDown = Input::mousePressed = true;
  engine->update(10);
  EXPECT_EQ(moved, 1);
  EXPECT_EQ(dragged, 0);  // not in the step of the press
  Input::mousePressed = false;
  Input::mouseX = 8.5;  // still 4
  engine->update(10);
  EXPECT_EQ(moved, 1);
  Input::mouseX = 10;
  engine->update(10);
  EXPECT_EQ(moved, 2);
  EXPECT_EQ(dragged, 1);
}

TEST_F(EngineTest, TaskWalk) {
  // Every task is due in the first step; the once-only ones finish then.
  std::map<std::string, int> calls;
  auto task = [&](const std::string& name, bool repeats, std::function<void()> also = nullptr) {
    return core::make<TimedTask>(listener([&calls, name, also](core::Args) {
                                   ++calls[name];
                                   if (also) also();
                                 }),
                                 0, repeats, nullptr);
  };
  auto added = task("added", true);
  core::Ref<TimedTask> selfRemoving;
  selfRemoving = task("selfRemoving", false, [&] {
    engine->removeTask(core::Dynamic(selfRemoving));
    engine->addTask(core::Dynamic(added));
  });
  for (auto& t : {task("finishing", false), selfRemoving, task("behind", true)})
    engine->addTask(core::Dynamic(t));
  engine->update(10);
  EXPECT_EQ(calls,
            (std::map<std::string, int>{{"added", 1}, {"behind", 1}, {"finishing", 1}, {"selfRemoving", 1}}))
      << "the task behind one that was removed and the task added during the walk run in the same step";
  EXPECT_EQ(engine->tasks->size(), 2u);
  engine->removeTask(core::Dynamic(task("stranger", false)));  // not in the list: ignored
  EXPECT_EQ(engine->tasks->size(), 2u);
}

// Tasks that add tasks: a task added during the walk runs in it, but one added
// by such a task waits for the next step, and no task runs twice in one step.
// Each chain has a watchdog: it stops adding after 1000 calls, which a step
// reaches only when its walk would never end.
TEST_F(EngineTest, TaskChainsRunOneLinkPastTheWalkPerStep) {
  constexpr int kWatchdog = 1000;
  int calls = 0;
  // A retry next step: each link adds its successor, due in one step.
  std::function<void()> addLink = [&] {
    engine->addTask(core::Dynamic(core::make<TimedTask>(listener([&](core::Args) {
                                                          if (++calls < kWatchdog) addLink();
                                                        }),
                                                        Engine::STEP_SIZE, false, nullptr)));
  };
  addLink();
  engine->update(10);
  EXPECT_EQ(calls, 2) << "the link the walk began with and the one it added; the third waits";
  engine->update(10);
  EXPECT_EQ(calls, 4);
  EXPECT_EQ(engine->tasks->size(), 1u);

  // A repeating task of no interval that adds itself again on every call.
  engine->tasks->clear();
  calls = 0;
  core::Ref<TimedTask> again;
  again = core::make<TimedTask>(listener([&](core::Args) {
                                  if (++calls < kWatchdog) engine->addTask(core::Dynamic(again));
                                }),
                                0, true, nullptr);
  engine->addTask(core::Dynamic(again));
  engine->update(10);
  EXPECT_EQ(calls, 1) << "a task met again in the same walk waits";
  engine->update(10);
  EXPECT_EQ(calls, 2) << "its two entries run it once in the next step";
  EXPECT_EQ(engine->tasks->size(), 3u);
  engine->tasks->clear();
}

TEST_F(EngineTest, KeyListenersGetPressedAndReleased) {
  std::vector<std::string> seen;
  auto list = core::make<core::Array>();
  list->push(core::Dynamic(listener([&](core::Args a) { seen.push_back(a[0].toString() + "," + a[1].toString()); })));
  engine->whenKeyPressedListeners->set("left", core::Dynamic(list));
  engine->whenKeyPressedListeners->set("right", core::Dynamic(list));
  engine->update(10);
  EXPECT_TRUE(seen.empty());  // the flag is not set
  engine->hasKeyPressedListeners = true;
  // "right" went down in an earlier step and up in this one.
  Input::define("right", core::make<core::Array>(std::vector<core::Dynamic>{39}));
  Input::simulateKeyPress("right");
  Input::update();
  Input::simulateKeyRelease("right");
  engine->update(10);
  EXPECT_EQ(seen, std::vector<std::string>{"false,true"});
}

TEST_F(EngineTest, ActorPassOnScreenTestAndRecycleOrUpdate) {
  Engine::SCALE = 1;
  // Made while there is no world: an actor of normal physics without a body.
  engine->world = nullptr;
  auto bodyless = addActor(5, 0);
  ProbedWorld physics(rec);
  engine->world = physics.world;
  auto inside = addActor(1);
  inside->colX = 100;
  auto left = addActor(2);
  left->colX = -11;  // -11 + 10 < 0
  left->killLeaveScreen = true;
  auto hudOff = addActor(3);
  hudOff->colX = -50;
  hudOff->isHUD = true;
  auto hudKilled = addActor(4);
  hudKilled->colX = -50;
  hudKilled->isHUD = true;
  hudKilled->killLeaveScreen = true;
  auto inactiveBody = addActor(6, 0);
  ASSERT_TRUE(inactiveBody->body);
  // Its body lies outside the world's view, which would wake it; its box
  // is on screen.
  inactiveBody->body->setPosition(B2Vec2(1000, 1000));
  inactiveBody->body->setActive(false);
  inactiveBody->alwaysSimulate = true;
  auto dying = addActor(7);
  dying->colX = 50;
  dying->whenUpdatedListeners->push(core::Dynamic(listener([&](core::Args) { dying->dead = true; })));
  auto recycled = addActor(8);
  recycled->recycled = true;
  Engine::paddingLeft = 0;
  rec.take();
  engine->update(10);
  std::vector<std::string> calls = rec.take();
  auto has = [&](const std::string& s) { return count(calls, s) == 1; };
  EXPECT_TRUE(has("innerUpdate 1"));
  EXPECT_TRUE(has("recycleActor 2"));
  EXPECT_TRUE(has("innerUpdate 3"));   // HUD actors stay updated off screen
  EXPECT_TRUE(has("recycleActor 4"));  // but not alive
  EXPECT_EQ(count(calls, "innerUpdate 5"), 0u);
  EXPECT_TRUE(has("innerUpdate 6"));  // inactive body, always simulated
  EXPECT_FALSE(inactiveBody->isOnScreenCache);
  EXPECT_TRUE(hudOff->isOnScreenCache);
  EXPECT_EQ(count(calls, "innerUpdate 8"), 0u);
  EXPECT_TRUE(left->recycled);
  // The actor that died is listed and stops handling collisions.
  ASSERT_EQ(engine->disableCollisionList->size(), 1u);
  EXPECT_FALSE(dying->handlesCollisions);
  // The next frame's refresh removes it.
  engine->postUpdate(engine->lastTime);
  EXPECT_TRUE(dying->destroyed);
  EXPECT_FALSE(engine->allActors->exists(7));
  // A moved actor gets its drawing matrix once.
  inside->updateMatrix = true;
  inside->currOrigin->setTo(5, 5);  // the frame's centre
  inside->realX = 40;
  engine->postUpdate(engine->lastTime);
  EXPECT_FALSE(inside->updateMatrix);
  EXPECT_EQ(inside->matrix().tx, 40);
}

TEST_F(EngineTest, FocusChangesNotifyOnce) {
  std::vector<std::string> seen;
  engine->whenFocusChangedListeners->push(core::Dynamic(listener([&](core::Args a) { seen.push_back(a[0].toString()); })));
  engine->onFocusLost({});
  engine->onFocusLost({});
  engine->onFocus({});
  engine->onFocus({});
  EXPECT_EQ(seen, (std::vector<std::string>{"true", "false"}));
}

struct HandOffCase {
  const char* name;
  bool leaveComplete;
  bool enterComplete;
  std::vector<std::string> expected;
};

class HandOff : public EngineTest, public ::testing::WithParamInterface<HandOffCase> {};

TEST_P(HandOff, SwitchesAtTheStartOfTheFrame) {
  const HandOffCase& c = GetParam();
  engine->sceneToEnter = 3;
  engine->leave = core::make<RecordingTransition>(rec, "leave", 1.0);
  engine->leave->active = true;
  engine->leave->complete = c.leaveComplete;
  engine->enter = core::make<RecordingTransition>(rec, "enter", 1.0);
  engine->enter->complete = c.enterComplete;
  Input::mouseWheelDelta = 1;
  engine->frame(5);  // no step: the calls are the hand-off's and the draw's
  std::vector<std::string> calls = rec.take();
  calls.erase(calls.begin() + static_cast<long>(std::min(calls.size(), c.expected.size())), calls.end());
  EXPECT_EQ(calls, c.expected);
  // The clean-up ends with the input's end of step; the requested scene follows.
  EXPECT_EQ(Input::mouseWheelDelta, c.leaveComplete ? 0 : 1);
  ASSERT_TRUE(engine->scene);
  EXPECT_EQ(engine->scene->ID, c.leaveComplete ? 3 : 6);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HandOff,
    ::testing::Values(HandOffCase{"leaveRunning", false, false, {"leave.draw"}},
                      HandOffCase{"leaveDone", true, false, {"enter.start", "leave.cleanup"}},
                      // An entering transition already complete is not started, but the
                      // leaving cover is still cleaned up.
                      HandOffCase{"enterAlreadyComplete", true, true, {"leave.cleanup"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EngineTest, EnterRetiresWhenCompleteAndUninitialisedFramesWait) {
  engine->enter = core::make<RecordingTransition>(rec, "enter", 1.0);
  engine->enter->active = engine->enter->complete = true;
  engine->frame(5);
  EXPECT_FALSE(engine->enter);
  std::vector<std::string> calls = rec.take();
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls[0], "enter.cleanup");
  engine->sceneInitialized = false;
  engine->frame(25);
  EXPECT_TRUE(rec.take().empty());
  EXPECT_EQ(engine->lastTime, 5);  // not advanced: the next frame counts from 5 again
  EXPECT_EQ(engine->acc, 25);
}

}  // namespace
}  // namespace engine_test
