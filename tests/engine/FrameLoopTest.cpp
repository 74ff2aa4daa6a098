#include <gtest/gtest.h>

#include <algorithm>

#include "EngineFakes.h"
#include "graphics/transitions/Transition.h"

namespace engine_test {
namespace {

using com::tessary::graphics::transitions::Transition;

// A transition that records the engine's calls into the recording seams.
class RecordingTransition : public Transition {
 public:
  RecordingTransition(RecordingSeams& rec, std::string name, double duration) : Transition(duration), rec_(rec), name_(std::move(name)) {}
  void start() override {
    rec_.log(name_ + ".start");
    active = true;
  }
  void cleanup() override { rec_.log(name_ + ".cleanup"); }
  void update(double) override { rec_.log(name_ + ".update"); }
  void draw(core::Object*) override { rec_.log(name_ + ".draw"); }

 private:
  RecordingSeams& rec_;
  std::string name_;
};

size_t count(const std::vector<std::string>& v, const std::string& s) { return std::count(v.begin(), v.end(), s); }

TEST_F(EngineTest, FramesFifteenMillisecondsApartRunOneOneTwoSteps) {
  ASSERT_EQ(engine->lastTime, 0.0);
  struct Frame {
    double time;
    size_t steps;
    double acc;
  };
  for (Frame f : {Frame{15, 1, 5}, Frame{30, 1, 10}, Frame{45, 2, 5}}) {
    engine->frame(f.time);
    EXPECT_EQ(count(rec.take(), "Input.update"), f.steps) << f.time;
    EXPECT_EQ(engine->acc, f.acc) << f.time;
    EXPECT_EQ(engine->lastTime, f.time);
  }
  // A second-long gap counts as 200 ms.
  engine->frame(1045);
  EXPECT_EQ(count(rec.take(), "Input.update"), 20u);
  EXPECT_EQ(Engine::elapsedTime, 200);
  EXPECT_EQ(Engine::totalElapsedTime, 245);
  // acc exactly 10 runs nothing.
  engine->acc = 10;
  engine->postUpdate(1045);
  EXPECT_EQ(count(rec.take(), "Input.update"), 0u);
}

TEST_F(EngineTest, OneStepRunsInItsFixedOrder) {
  Engine::DEBUG_DRAW = true;
  engine->debugLayer = core::make<FakeDisplay>();
  engine->world = core::make<FakeDisplay>();
  engine->regions->set(0, core::Dynamic(core::make<FakeRegion>()));
  engine->regions->set(1, core::Dynamic(core::make<FakeDisplay>()));  // not a region: skipped
  addActor(1)->v.colX = 100;
  engine->animatedTiles->push(core::Dynamic(core::make<FakeDisplay>()));
  engine->layers->set(0, core::Dynamic(core::make<FakeDisplay>()));
  auto task = core::make<FakeTask>();
  engine->addTask(core::Dynamic(task));
  rec.mousePressed_ = true;
  rec.mouseX_ = 31;
  rec.mouseY_ = 62;
  auto logTo = [&](const char* what) { return core::Dynamic(listener([&, what](core::Args) { rec.log(what); })); };
  engine->whenMousePressedListeners->push(logTo("pressed listener"));
  engine->whenMouseMovedListeners->push(logTo("moved listener"));
  engine->whenUpdatedListeners->push(logTo("updated listener"));
  auto keyList = core::make<core::Array>();
  keyList->push(logTo("key listener"));
  engine->whenKeyPressedListeners->set("jump", core::Dynamic(keyList));
  engine->hasKeyPressedListeners = true;
  rec.pressedControls = {"jump"};
  engine->enter = core::make<RecordingTransition>(rec, "enter", 1.0);
  engine->enter->active = true;
  Engine::cameraX = 30;
  Engine::SCALE = 1;
  engine->update(10);
  EXPECT_EQ(rec.take(),
            (std::vector<std::string>{"TweenManager.update 10", "setScreenBounds 3 0 35 20", "Script.mp 31,62",
                                      "pressed listener", "moved listener", "task.update", "key listener",
                                      "updated listener", "world.step 0.01 3 3", "world.clearForces",
                                      "world.drawDebugData", "Region.innerUpdate true", "Animation.updateAll",
                                      "innerUpdate 1", "Tile.update", "enter.update", "updatePosition"}));
  EXPECT_EQ(static_cast<FakeDisplay&>(*engine->debugLayer).x, -30);
  EXPECT_FALSE(engine->keyPollOccurred);
}

TEST_F(EngineTest, NoPhysicsMakesNoWorldCalls) {
  Engine::NO_PHYSICS = true;
  Engine::DEBUG_DRAW = true;
  engine->world = core::make<FakeDisplay>();
  engine->update(10);
  for (const auto& c : rec.take()) EXPECT_EQ(c.find("world"), std::string::npos) << c;
}

TEST_F(EngineTest, NoStepWithoutScene) {
  engine->scene = nullptr;
  engine->update(10);
  EXPECT_TRUE(rec.take().empty());
}

TEST_F(EngineTest, DrawRunsInItsFixedOrder) {
  engine->whenDrawingListeners->push(core::Dynamic(listener([&](core::Args a) {
    EXPECT_EQ(a.size(), 4u);
    rec.log("drawing listener");
  })));
  engine->leave = core::make<RecordingTransition>(rec, "leave", 1.0);
  engine->leave->active = true;
  engine->shaders = core::make<core::Array>();
  engine->shaders->push(core::Dynamic(core::make<FakeDisplay>()));
  engine->tileUpdated = true;
  engine->draw();
  EXPECT_EQ(rec.take(), (std::vector<std::string>{"clearOverlays", "beginFrameDrawing", "drawActors", "redrawTiles all",
                                                  "drawScene", "drawing listener", "G.visitStringCache", "leave.draw",
                                                  "pass.capture"}));
  EXPECT_FALSE(engine->tileUpdated);
}

TEST_F(EngineTest, MouseMovedAndDraggedFollowTheTruncatedPosition) {
  int moved = 0, dragged = 0;
  engine->whenMouseMovedListeners->push(core::Dynamic(listener([&](core::Args) { ++moved; })));
  engine->whenMouseDraggedListeners->push(core::Dynamic(listener([&](core::Args) { ++dragged; })));
  Engine::SCALE = 2;
  rec.mouseX_ = 9;  // 4.5 -> 4
  rec.mouseDown_ = rec.mousePressed_ = true;
  engine->update(10);
  EXPECT_EQ(moved, 1);
  EXPECT_EQ(dragged, 0);  // not in the step of the press
  rec.mousePressed_ = false;
  rec.mouseX_ = 8.5;  // still 4
  engine->update(10);
  EXPECT_EQ(moved, 1);
  rec.mouseX_ = 10;
  engine->update(10);
  EXPECT_EQ(moved, 2);
  EXPECT_EQ(dragged, 1);
}

TEST_F(EngineTest, TaskWalk) {
  auto finishing = core::make<FakeTask>();
  finishing->onUpdate = [](FakeTask& t) { t.done = true; };
  auto behind = core::make<FakeTask>();
  auto added = core::make<FakeTask>();
  auto selfRemoving = core::make<FakeTask>();
  selfRemoving->onUpdate = [&](FakeTask& t) {
    t.done = true;
    engine->removeTask(core::Dynamic(selfRemoving));
    engine->addTask(core::Dynamic(added));
  };
  for (auto& t : {finishing, selfRemoving, behind}) engine->addTask(core::Dynamic(t));
  engine->update(10);
  EXPECT_EQ(finishing->updates, 1);
  EXPECT_EQ(selfRemoving->updates, 1);
  EXPECT_EQ(behind->updates, 1);  // processed after the task in front was removed
  EXPECT_EQ(added->updates, 1);   // added during the walk, run in the same step
  EXPECT_EQ(engine->tasks->size(), 2u);
  engine->removeTask(core::Dynamic(core::make<FakeTask>()));  // not in the list: ignored
  EXPECT_EQ(engine->tasks->size(), 2u);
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
  rec.releasedControls = {"right"};
  engine->update(10);
  EXPECT_EQ(seen, std::vector<std::string>{"false,true"});
}

TEST_F(EngineTest, ActorPassOnScreenTestAndRecycleOrUpdate) {
  Engine::SCALE = 1;
  auto inside = addActor(1);
  inside->v.colX = 100;
  auto left = addActor(2);
  left->v.colX = -11;  // -11 + 10 < 0
  left->v.killLeaveScreen = true;
  auto hudOff = addActor(3);
  hudOff->v.colX = -50;
  hudOff->v.isHUD = true;
  auto hudKilled = addActor(4);
  hudKilled->v.colX = -50;
  hudKilled->v.isHUD = true;
  hudKilled->v.killLeaveScreen = true;
  auto bodyless = addActor(5, 0);
  auto inactiveBody = addActor(6, 0);
  inactiveBody->v.hasBody = true;
  inactiveBody->v.alwaysSimulate = true;
  auto dying = addActor(7);
  dying->v.colX = 50;
  dying->onUpdate = [](FakeActor& a) { a.v.dead = true; };
  auto recycled = addActor(8);
  recycled->v.recycled = true;
  Engine::paddingLeft = 0;
  engine->update(10);
  std::vector<std::string> calls = rec.take();
  auto has = [&](const std::string& s) { return count(calls, s) == 1; };
  EXPECT_TRUE(has("innerUpdate 1"));
  EXPECT_TRUE(has("recycleActor 2"));
  EXPECT_TRUE(has("innerUpdate 3"));   // HUD actors stay updated off screen
  EXPECT_TRUE(has("recycleActor 4"));  // but not alive
  EXPECT_EQ(bodyless->updates, 0);
  EXPECT_TRUE(has("innerUpdate 6"));  // inactive body, always simulated
  EXPECT_FALSE(inactiveBody->onScreenCache);
  EXPECT_TRUE(hudOff->onScreenCache);
  EXPECT_EQ(recycled->updates, 0);
  // The actor that died is listed and stops handling collisions.
  ASSERT_EQ(engine->disableCollisionList->size(), 1u);
  EXPECT_FALSE(dying->handlesCollisions);
  // The next frame's refresh removes it.
  engine->postUpdate(engine->lastTime);
  EXPECT_EQ(count(rec.take(), "removeActor 7"), 1u);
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
  engine->frame(5);  // no step: the calls are the hand-off's and the draw's
  std::vector<std::string> calls = rec.take();
  calls.erase(calls.begin() + static_cast<long>(std::min(calls.size(), c.expected.size())), calls.end());
  EXPECT_EQ(calls, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HandOff,
    ::testing::Values(HandOffCase{"leaveRunning", false, false, {"clearOverlays"}},
                      HandOffCase{"leaveDone", true, false, {"enter.start", "leave.cleanup", "cleanup", "buildScene 3"}},
                      // An entering transition already complete is not started, but the
                      // leaving cover is still cleaned up.
                      HandOffCase{"enterAlreadyComplete", true, true, {"leave.cleanup", "cleanup", "buildScene 3"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EngineTest, EnterRetiresWhenCompleteAndUninitialisedFramesWait) {
  engine->enter = core::make<RecordingTransition>(rec, "enter", 1.0);
  engine->enter->active = engine->enter->complete = true;
  engine->frame(5);
  EXPECT_FALSE(engine->enter);
  std::vector<std::string> calls = rec.take();
  ASSERT_GE(calls.size(), 2u);
  EXPECT_EQ(calls[0], "enter.cleanup");
  engine->sceneInitialized = false;
  engine->frame(25);
  EXPECT_TRUE(rec.take().empty());
  EXPECT_EQ(engine->lastTime, 5);  // not advanced: the next frame counts from 5 again
  EXPECT_EQ(engine->acc, 25);
}

}  // namespace
}  // namespace engine_test
