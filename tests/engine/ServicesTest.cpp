/*
 * Drives an Engine directly through the fixture's fake stage and checks its screen services:
 * shaking, camera, zoom, full screen and pausing. Tests set the static scale and scene size first,
 * because the engine works its positions out from them, then call one service and read the
 * resulting fields, layers, listener calls or traces. The fixture's view is 320 x 200 before any
 * zoom.
 */
#include <gtest/gtest.h>

#include "EngineFakes.h"
#include "models/actor/ActorType.h"
#include "TraceCapture.h"
#include "graphics/transitions/Transition.h"
#include "platform/display/Shape.h"

namespace engine_test {
namespace {

TEST_F(EngineTest, ShakeMovesMasterThenResets) {
  double draws[] = {0.75, 0.25};
  int n = 0;
  // The first draw of each pair moves x and the second y, so an update must take exactly two or
  // the values would swap. With strength 0.05 the reach is 16 by 10: (2 x 0.75 - 1) x 16 = 8 and
  // (2 x 0.25 - 1) x 10 = -5.
  Engine::random = [&] { return draws[n++ % 2]; };
  Engine::SCALE = 1;
  engine->shakeScreen(0.05, 0.5);
  EXPECT_EQ(engine->shakeTimer, 500);
  // 500 ms at 10 ms an update: after 49 updates 10 ms are left, and the fiftieth ends the shake
  // and puts the layer back.
  for (int step = 1; step <= 49; ++step) {
    engine->update(10);
    ASSERT_TRUE(engine->isShaking) << step;
    EXPECT_EQ(engine->master->x(), 8);
    EXPECT_EQ(engine->master->y(), -5);
  }
  engine->update(10);
  EXPECT_FALSE(engine->isShaking);
  EXPECT_EQ(engine->shakeTimer, 0);
  EXPECT_EQ(engine->master->x(), 0);
  EXPECT_EQ(engine->master->y(), 0);
  engine->shakeScreen(0.05, 0.0015);
  // 1.5 ms is cut to a whole 1.
  EXPECT_EQ(engine->shakeTimer, 1);
  engine->update(10);
  EXPECT_FALSE(engine->isShaking);
}

TEST_F(EngineTest, CameraClampsToTheScene) {
  Engine::SCALE = 2;
  Engine::sceneWidth = 1000;
  Engine::sceneHeight = 150;
  auto camera = addActor(1, 2);
  camera->cacheWidth = camera->cacheHeight = 0;
  camera->isCamera = true;
  engine->camera = camera;
  engine->moveCamera(900, 75);
  // Centring on 900 would start the view at 740, but it may go no further than 1000 - 320 = 680.
  // The scene is lower than the view, so y stays 0. The camera actor itself keeps the unclamped
  // 900.
  EXPECT_EQ(Engine::cameraX, 680 * 2);
  EXPECT_EQ(Engine::cameraY, 0);
  EXPECT_EQ(camera->realX, 900);
  engine->moveCamera(0, 0);
  EXPECT_EQ(Engine::cameraX, 0);
  // Without a camera the view follows the point.
  engine->camera = nullptr;
  engine->moveCamera(500, 75);
  EXPECT_EQ(Engine::cameraX, 340 * 2);
  auto actor = addActor(2, 2);
  actor->colX = 490;
  actor->cacheWidth = 20;
  // The view follows the actor's middle, 490 + 20 / 2 = 500, the same point as above.
  engine->cameraFollow(actor.get());
  EXPECT_EQ(Engine::cameraX, 340 * 2);
}

TEST_F(EngineTest, ZoomScalesTheRootAndShrinksTheView) {
  Engine::SCALE = 1;
  Engine::sceneWidth = 1000;
  Engine::sceneHeight = 1000;
  engine->setZoom(2);
  EXPECT_EQ(Engine::screenWidth, 160);
  EXPECT_EQ(Engine::screenHeight, 100);
  EXPECT_EQ(Engine::screenWidthHalf, 80);
  EXPECT_EQ(Engine::screenHeightHalf, 50);
  EXPECT_EQ(root->scaleX(), 6);
  EXPECT_EQ(Engine::screenScaleY, 6);
  EXPECT_EQ(engine->hudLayer->scaleX(), 0.5);
  // The scene object has no colour background: nothing drawn, no crash.
  EXPECT_TRUE(engine->colorLayer->graphics().empty());
  // Without the resize the root still grows, 3 x 4 = 12, but the view keeps the 160 of the zoom
  // before.
  engine->setZoom(4, false);
  EXPECT_EQ(root->scaleX(), 12);
  EXPECT_EQ(Engine::screenWidth, 160);
  TraceCapture traces;
  engine->setZoom(-1);
  EXPECT_EQ(traces.lines, std::vector<std::string>{"You cannot set Zoom less than or equal to 0"});
  EXPECT_EQ(traces.positions[0].method, "setZoom");
  EXPECT_EQ(engine->zoomMultiplier, 4);
}

TEST_F(EngineTest, FullScreenReloadsOnceAndKeepsTheZoom) {
  int fullscreen = 0, sizes = 0;
  engine->fullscreenListeners->push(core::Dynamic(listener([&](core::Args) { ++fullscreen; })));
  engine->screenSizeListeners->push(core::Dynamic(listener([&](core::Args) { ++sizes; })));
  // The asset scale stays the same here, so a call to this listener is a failure.
  engine->gameScaleListeners->push(core::Dynamic(listener([&](core::Args) { ADD_FAILURE(); })));
  engine->setZoom(2);
  TraceCapture traces;
  engine->setFullScreen(true);
  EXPECT_EQ(traces.lines.front(), "Set fullScreen: true");
  EXPECT_EQ(fullscreen, 1);
  EXPECT_EQ(sizes, 0);  // the zoomed view keeps its size
  EXPECT_EQ(Engine::screenWidth, 160);
  EXPECT_FALSE(engine->ignoreResize);
  engine->setFullScreen(true);
  EXPECT_EQ(fullscreen, 1);
  EXPECT_EQ(traces.lines.back(), "Set fullScreen: true");
}

TEST_F(EngineTest, PauseIsRefusedDuringATransition) {
  std::vector<std::string> seen;
  engine->whenPausedListeners->push(core::Dynamic(listener([&](core::Args a) { seen.push_back(a[0].toString()); })));
  auto actor = addActor(1);
  // Only actors of a pausable type pause.
  actor->type = core::make<com::tessary::models::actor::ActorType>(5, 0, "Walker", 3, 0, nullptr, nullptr, 1, true,
                                                                   true, false);
  engine->leave = core::make<com::tessary::graphics::transitions::Transition>(1.0);
  engine->leave->active = true;
  TraceCapture traces;
  engine->pause();
  EXPECT_EQ(traces.lines, std::vector<std::string>{"Cannot pause while scene is transitioning."});
  EXPECT_FALSE(engine->isPaused());
  engine->leave = nullptr;
  engine->pause();
  engine->pause();
  EXPECT_TRUE(actor->paused);
  engine->unpause();
  EXPECT_FALSE(actor->paused);
  // The refused pause told nobody, while the repeated one was announced again.
  EXPECT_EQ(seen, (std::vector<std::string>{"true", "true", "false"}));
}

}  // namespace
}  // namespace engine_test
