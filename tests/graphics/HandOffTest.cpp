// Scene switches with real transitions through the engine's frame on the
// manual clock: the leaving transition runs, the scene changes at the frame
// after it completes, the entering one starts before the leaving one is
// cleaned up, and only the running one is updated and drawn.

#include <functional>
#include <vector>

#include "EffectsFixture.h"
#include "GraphicsTestEnvironment.h"
#include "core/Class.h"
#include "engine/TraceCapture.h"
#include "graphics/transitions/BlindsTransition.h"
#include "graphics/transitions/BubblesTransition.h"
#include "graphics/transitions/CircleTransition.h"
#include "graphics/transitions/CrossfadeTransition.h"
#include "graphics/transitions/FadeInTransition.h"
#include "graphics/transitions/FadeOutTransition.h"
#include "graphics/transitions/PixelizeTransition.h"
#include "graphics/transitions/RectangleTransition.h"
#include "graphics/transitions/SlideTransition.h"
#include "models/Scene.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"

namespace effects_test {
namespace {

namespace tr = com::tessary::graphics::transitions;
using core::Dynamic;
using core::make;
using core::Ref;
using engine_test::TraceCapture;
using graphics_test::hex;

const std::vector<uint32_t> kOld = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00};
const std::vector<uint32_t> kNew = {0x400000, 0x004000, 0x000040, 0x404000};

class HandOff : public EffectsTest {
 protected:
  void SetUp() override {
    EffectsTest::SetUp();
    verticalBands(kOld);
    // A millisecond in hand, so that every 10 ms frame runs exactly one step.
    engine->lastTime = 0;
    engine->acc = 1;
  }
  // One frame of 10 ms on the manual clock: the hand-off, one logic step, the draw.
  void tick(int n = 1) {
    for (int i = 0; i < n; ++i) engine->frame(engine->lastTime + 10);
  }
  int32_t sceneID() const { return engine->scene ? engine->scene->ID : -1; }
};

// A fade-in that notes whether the leaving cover is still shown when it starts.
class WatchedFadeIn : public tr::FadeInTransition {
 public:
  WatchedFadeIn(double duration, int32_t color, std::function<void()> onStart)
      : FadeInTransition(duration, color), onStart_(std::move(onStart)) {}
  void start() override {
    onStart_();
    FadeInTransition::start();
  }

 private:
  std::function<void()> onStart_;
};

TEST_F(HandOff, ASwitchWithoutTransitionsChangesTheSceneAtTheNextFrame) {
  engine->switchScene(2, nullptr, nullptr);
  EXPECT_EQ(sceneID(), 1);
  tick();
  EXPECT_EQ(sceneID(), 2);
  EXPECT_FALSE(engine->leave);
  ASSERT_TRUE(engine->enter);
  EXPECT_EQ(engine->enter->getClass().name(), tr::Transition::staticClass().name());
  EXPECT_EQ(engine->enter->duration, 1.0);
  EXPECT_FALSE(engine->enter->isActive());
  EXPECT_FALSE(engine->enter->isComplete());
}

TEST_F(HandOff, FadeOutThenFadeInChangesTheSceneAtTheNextFrame) {
  auto out = make<tr::FadeOutTransition>(0.5, 255);
  bool leavingCoverShownAtStart = false;
  auto in =
      make<WatchedFadeIn>(0.5, 255, [&] { leavingCoverShownAtStart = out->rect && out->rect->parent(); });
  engine->switchScene(2, out, in);
  EXPECT_TRUE(engine->isTransitioning());
  tick(25);
  EXPECT_DOUBLE_EQ(out->rect->alpha(), 0.5);
  // A second switch while the first runs is ignored.
  engine->switchScene(1, make<tr::FadeOutTransition>(0.1), nullptr);
  EXPECT_EQ(engine->leave.get(), out.get());
  EXPECT_EQ(engine->sceneToEnter, 2);
  // Only the running transition is updated and drawn: the entering one has
  // not begun.
  EXPECT_FALSE(in->isActive());
  EXPECT_FALSE(in->rect);
  {
    TraceCapture traces;
    engine->pause();
    EXPECT_EQ(traces.lines, std::vector<std::string>{"Cannot pause while scene is transitioning."});
    EXPECT_FALSE(Engine::paused);
  }
  tick(25);
  EXPECT_DOUBLE_EQ(out->rect->alpha(), 1);
  EXPECT_TRUE(out->isComplete());
  EXPECT_EQ(sceneID(), 1);  // the scene still shows, fully covered
  EXPECT_EQ(hex(render()->getPixel32(480, 300)), hex(0xFF0000FFu));

  tick();
  EXPECT_EQ(sceneID(), 2);
  EXPECT_FALSE(engine->leave);
  EXPECT_FALSE(out->rect);  // cleaned up
  EXPECT_TRUE(leavingCoverShownAtStart);
  EXPECT_TRUE(in->isActive());
  verticalBands(kNew);
  // The new cover, one step into its fade.
  EXPECT_TRUE(graphics_test::near(render()->getPixel32(480, 300), 0xFF0000FFu, 6));
  tick(24);
  EXPECT_NEAR(in->rect->alpha(), 0.5, 0.02);
  tick(30);
  EXPECT_FALSE(engine->enter);  // complete, cleaned up and dropped
  EXPECT_FALSE(engine->isTransitioning());
  EXPECT_EQ(hex(render()->getPixel32(480, 300)), hex(bandAt(kNew, 480, kW)));

  // The same leaving transition used again is reset and runs again.
  engine->switchScene(1, out, nullptr);
  EXPECT_FALSE(out->isComplete());
  EXPECT_EQ(out->rect->alpha(), 0);
  tick(50);
  EXPECT_TRUE(out->isComplete());
  EXPECT_EQ(sceneID(), 2);
  tick();
  EXPECT_EQ(sceneID(), 1);
}

TEST_F(HandOff, ACrossfadeAfterAFadeOutStartsFromTheFadeColour) {
  auto out = make<tr::FadeOutTransition>(0.2, 0);
  auto cross = make<tr::CrossfadeTransition>(Ref<platform::display::Sprite>(root.get()), 0.3);
  engine->switchScene(2, out, cross);
  tick(21);
  EXPECT_EQ(sceneID(), 2);
  verticalBands(kNew);
  // The picture the crossfade took still held the opaque black cover.
  auto first = render();
  for (int x : {5, 480, 955})
    EXPECT_TRUE(graphics_test::near(first->getPixel32(x, 300), 0xFF000000u, 3)) << x;
  tick(35);
  EXPECT_FALSE(engine->enter);
  EXPECT_EQ(hex(render()->getPixel32(480, 300)), hex(bandAt(kNew, 480, kW)));
}

TEST_F(HandOff, EveryKindShorterThanAMillisecondLetsTheSceneChangeAtTheNextFrame) {
  const double d = 0.0005;
  const Dynamic out(tr::Transition::OUT);
  const std::vector<std::function<Ref<tr::Transition>()>> kinds = {
      [&] { return make<tr::SlideTransition>(engine->master, engine->colorLayer, d, Dynamic("left")); },
      [&] { return make<tr::FadeOutTransition>(d); },
      [&] { return make<tr::FadeInTransition>(d); },
      [&] { return make<tr::CrossfadeTransition>(Ref<platform::display::Sprite>(root.get()), d); },
      [&] { return make<tr::RectangleTransition>(out, d, 0); },
      [&] { return make<tr::CircleTransition>(out, d); },
      [&] { return make<tr::BubblesTransition>(out, d); },
      [&] { return make<tr::BlindsTransition>(out, d, 10, 0); },
      [&] { return make<tr::PixelizeTransition>(d, 1, 15); },
  };
  int32_t next = 2;
  for (const auto& kind : kinds) {
    Ref<tr::Transition> t = kind();
    SCOPED_TRACE(t->getClass().name());
    engine->switchScene(next, t, nullptr);
    tick();
    EXPECT_EQ(sceneID(), next);
    EXPECT_FALSE(engine->leave);
    EXPECT_FALSE(engine->isTransitioning());
    EXPECT_EQ(engine->transitionLayer->numChildren(), 0);
    next = next == 2 ? 1 : 2;  // the next switch goes back: every later one works too
  }
}

}  // namespace
}  // namespace effects_test
