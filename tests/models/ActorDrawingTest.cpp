// What an actor looks like on screen, read back from the renderer: moving
// the origin of a turned actor leaves its frame where it was.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "models/Actor.h"
#include "models/PhysicsMode.h"
#include "platform/app/Application.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Sprite.h"
#include "support/SceneBuilder.h"

namespace {

using com::tessary::models::Actor;
using core::make;
using core::Ref;

// One window (and so one renderer) for the binary's drawing tests.
platform::app::Application& application() {
  static std::unique_ptr<platform::app::Application> app = [] {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    auto a = std::make_unique<platform::app::Application>();
    platform::app::WindowAttributes attrs;
    attrs.title = "actor drawing tests";
    a->createWindow(attrs);
    return a;
  }();
  return *app;
}

Ref<platform::display::BitmapData> drawn(platform::display::Sprite& holder) {
  auto img = platform::display::BitmapData::create(200, 200, true, 0xFF000000);
  img->draw(holder);
  return img;
}

TEST(ActorDrawing, MovingTheOriginOfATurnedActorKeepsItsFrameInPlace) {
  application();
  scenebuilder::Scene scene;
  Ref<Actor> a = scene.place(scene.type(5, 3, scene.sprite(40, 20), com::tessary::models::PhysicsMode::MINIMAL_PHYSICS),
                             80, 90);
  a->setAngle(30, false);
  a->updateDrawingMatrix();
  auto holder = make<platform::display::Sprite>();
  holder->addChild(a);
  Ref<platform::display::BitmapData> before = drawn(*holder);
  a->setOriginPoint(0, 0);
  a->updateDrawingMatrix();
  Ref<platform::display::BitmapData> after = drawn(*holder);
  int lit = 0, moved = 0;
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 200; ++x) {
      const uint32_t p = before->getPixel32(x, y), q = after->getPixel32(x, y);
      lit += p != 0xFF000000u;
      // Rounding to whole pixels may move an edge by one pixel.
      moved += p != q;
    }
  EXPECT_GT(lit, 500);
  EXPECT_LT(moved, lit / 10);
}

}  // namespace
