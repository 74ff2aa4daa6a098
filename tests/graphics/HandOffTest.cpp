// Scene switches with real transitions through the engine's frame on the
// manual clock: the leaving transition runs, the scene changes at the frame
// after it completes, the entering one starts before the leaving one is
// cleaned up, and only the running one is updated and drawn.

#include <functional>
#include <optional>
#include <vector>

#include "EffectsFixture.h"
#include "GraphicsTestEnvironment.h"
#include "core/Class.h"
#include "engine/TraceCapture.h"
#include "graphics/shaders/InvertShader.h"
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
#include "models/scene/Layer.h"
#include "platform/display/Bitmap.h"
#include "platform/display/CustomDisplayObject.h"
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

const std::vector<uint32_t> kHandOffOld = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00};
const std::vector<uint32_t> kHandOffNew = {0x400000, 0x004000, 0x000040, 0x404000};

class HandOff : public EffectsTest {
 protected:
  void SetUp() override {
    EffectsTest::SetUp();
    verticalBands(kHandOffOld);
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
  verticalBands(kHandOffNew);
  // The new cover, one step into its fade.
  EXPECT_TRUE(graphics_test::near(render()->getPixel32(480, 300), 0xFF0000FFu, 6));
  tick(24);
  EXPECT_NEAR(in->rect->alpha(), 0.5, 0.02);
  tick(30);
  EXPECT_FALSE(engine->enter);  // complete, cleaned up and dropped
  EXPECT_FALSE(engine->isTransitioning());
  EXPECT_EQ(hex(render()->getPixel32(480, 300)), hex(bandAt(kHandOffNew, 480, kW)));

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
  verticalBands(kHandOffNew);
  // The picture the crossfade took still held the opaque black cover.
  auto first = render();
  for (int x : {5, 480, 955})
    EXPECT_TRUE(graphics_test::near(first->getPixel32(x, 300), 0xFF000000u, 3)) << x;
  tick(35);
  EXPECT_FALSE(engine->enter);
  EXPECT_EQ(hex(render()->getPixel32(480, 300)), hex(bandAt(kHandOffNew, 480, kW)));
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

// A render hook that counts the renders drawing it.
class CountedHook : public platform::display::CustomDisplayObject {
 public:
  int renders = 0;
  void render(platform::render::RenderContext&) override { ++renders; }
};

// Under the slides: a counting hook in the scene and in the HUD, and a HUD
// strip of a colour no band has across the top of the screen.
class Covered : public HandOff {
 protected:
  static constexpr uint32_t kStrip = 0xFF123456u;

  void SetUp() override {
    HandOff::SetUp();
    auto strip = make<platform::display::Shape>();
    strip->graphics().beginFill(kStrip & 0xFFFFFF);
    strip->graphics().drawRect(0, 0, kW, 40);
    strip->graphics().endFill();
    engine->hudLayer->addChild(strip);
    engine->hudLayer->addChild(hudHook);
    engine->master->addChild(sceneHook);
  }
  // Scene bands of the colours, with the scene's hook among them.
  void scene(const std::vector<uint32_t>& colors) {
    verticalBands(colors);
    engine->master->addChild(sceneHook);
  }
  struct Rendered {
    int scene = 0, hud = 0;  // renders of the hooks
    Ref<platform::display::BitmapData> image;
  };
  // One render of the stage as the last draw left it.
  Rendered rendered() {
    return counted([] { return render(); });
  }
  // The engine's draw and one render.
  Rendered drawnAndRendered() {
    return counted([this] { return frame(); });
  }
  bool anyLayerCovered() const {
    return engine->colorLayer->coveredInFrame() || engine->master->coveredInFrame() ||
           engine->hudLayer->coveredInFrame();
  }

  Ref<CountedHook> sceneHook = make<CountedHook>();
  Ref<CountedHook> hudHook = make<CountedHook>();

 private:
  template <class F>
  Rendered counted(F f) {
    sceneHook->renders = hudHook->renders = 0;
    Rendered r;
    r.image = f();
    r.scene = sceneHook->renders;
    r.hud = hudHook->renders;
    return r;
  }
};

// While a slide covers the screen the background, the scene and the HUD are
// left out of the frame (the scene is drawn once, by the slide itself), with
// the same pixels; from the leaving slide to the entering one and after the
// entering one ends they are drawn again.
TEST_F(Covered, TheLayersUnderASlideAreLeftOutOfItsFramesAndDrawnAgainAfterIt) {
  const Rendered before = rendered();
  EXPECT_EQ(before.scene, 1);
  EXPECT_EQ(before.hud, 1);
  EXPECT_EQ(hex(before.image->getPixel32(480, 20)), hex(kStrip));

  auto out = make<tr::SlideTransition>(engine->master, engine->colorLayer, 0.5, Dynamic("left"));
  auto in = make<tr::SlideTransition>(engine->master, engine->colorLayer, 0.5, Dynamic("right"));
  engine->switchScene(2, out, in);
  scene(kHandOffNew);  // the running scene changes under the leaving slide's picture
  tick(25);
  const Rendered half = rendered();
  EXPECT_EQ(half.scene, 1);
  EXPECT_EQ(half.hud, 0);
  for (int y : {20, 300})
    for (int x = 5; x < kW; x += 30) {
      const uint32_t want = x < 480 ? bandAt(kHandOffNew, x + 480, kW) : bandAt(kHandOffOld, x - 480, kW);
      EXPECT_EQ(hex(half.image->getPixel32(x, y)), hex(want)) << "at (" << x << ", " << y << ")";
    }
  EXPECT_TRUE(engine->colorLayer->visible() && engine->master->visible() && engine->hudLayer->visible());

  tick(25);
  EXPECT_TRUE(out->isComplete());
  tick();  // the hand-off: the entering slide covers the screen from its first frame
  EXPECT_EQ(sceneID(), 2);
  scene(kHandOffOld);
  const Rendered entering = rendered();
  EXPECT_EQ(entering.scene, 1);
  EXPECT_EQ(entering.hud, 0);

  tick(49);
  EXPECT_TRUE(in->isComplete());
  EXPECT_TRUE(anyLayerCovered());
  tick();  // the entering slide is cleaned up
  EXPECT_FALSE(engine->enter);
  EXPECT_FALSE(anyLayerCovered());
  const Rendered after = rendered();
  EXPECT_EQ(after.scene, 1);
  EXPECT_EQ(after.hud, 1);
  EXPECT_EQ(hex(after.image->getPixel32(480, 20)), hex(kStrip));
  EXPECT_EQ(hex(after.image->getPixel32(485, 300)), hex(bandAt(kHandOffOld, 485, kW)));
}

// A leaving slide half-way (or, with an unknown direction, holding the old
// picture still) with one change after the draw placed it: what the frame
// leaves out follows what really covers the screen.
TEST_F(Covered, OnlyWhatTheSlideReallyCoversIsLeftOut) {
  struct Case {
    const char* what;
    const char* direction;
    std::function<void(tr::SlideTransition&)> change, undo;
    int sceneRenders, hudRenders;
    std::optional<uint32_t> at5x20;  // the pixel (5, 20)
  };
  const uint32_t viewPixel = bandAt(kHandOffNew, 485, kW);
  const Case cases[] = {
      {"left, half-way", "left", nullptr, nullptr, 1, 0, viewPixel},
      {"unknown direction: the old picture held still", "sideways", nullptr, nullptr, 1, 0,
       bandAt(kHandOffOld, 5, kW)},
      // Not covered: drawn as without the mark (the HUD's pixels stay hidden).
      {"the old picture half transparent", "left", [](tr::SlideTransition& s) { s.rect->setAlpha(0.5); },
       nullptr, 2, 1, viewPixel},
      {"the root half transparent", "left", [this](tr::SlideTransition&) { root->setAlpha(0.5); },
       [this](tr::SlideTransition&) { root->setAlpha(1); }, 2, 1, std::nullopt},
      // The HUD above the transition layer is drawn over the slide.
      {"the HUD drawn over the slide", "left",
       [this](tr::SlideTransition&) { engine->toggleShadersForHUD(); },
       [this](tr::SlideTransition&) { engine->toggleShadersForHUD(); }, 1, 1, kStrip},
      // A pass processes the covered frame it captured.
      {"an invert pass", "left",
       [](tr::SlideTransition&) { make<com::tessary::graphics::shaders::InvertShader>()->enable(); },
       [this](tr::SlideTransition&) { engine->clearShaders(); }, 1, 0, 0xFF000000u | (~viewPixel & 0xFFFFFF)},
  };
  int32_t next = 2;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Ref<tr::SlideTransition> slide;
    {
      TraceCapture quiet;
      slide = make<tr::SlideTransition>(engine->master, engine->colorLayer, 0.5, Dynamic(c.direction));
    }
    engine->switchScene(next, slide, nullptr);
    scene(kHandOffNew);
    tick(25);
    if (c.change) c.change(*slide);
    const Rendered r = drawnAndRendered();
    EXPECT_EQ(r.scene, c.sceneRenders);
    EXPECT_EQ(r.hud, c.hudRenders);
    if (c.at5x20) {
      EXPECT_TRUE(graphics_test::near(r.image->getPixel32(5, 20), *c.at5x20, 2))
          << hex(r.image->getPixel32(5, 20)) << " for " << hex(*c.at5x20);
    }
    if (c.undo) c.undo(*slide);
    slide->stop();
    tick();  // to the next scene, which nothing covers
    EXPECT_EQ(sceneID(), next);
    EXPECT_FALSE(anyLayerCovered());
    scene(kHandOffOld);
    next = next == 2 ? 1 : 2;
  }
}

// A running pixelize shows its mosaic over the whole screen: the layers under
// it are left out of its frames (the mosaic's samples are drawn into an image,
// which leaves render hooks out) with the mosaic's pixels on the screen, unless
// the mosaic is faded; after its clean-up they are drawn again.
TEST_F(Covered, TheLayersUnderAPixelizeAreLeftOutWhileItsMosaicCoversTheScreen) {
  auto out = make<tr::PixelizeTransition>(0.5, 1, 15);
  engine->switchScene(2, out, nullptr);
  tick(25);
  EXPECT_TRUE(out->coversScreen());
  const Rendered half = rendered();
  EXPECT_EQ(half.scene, 0);
  EXPECT_EQ(half.hud, 0);
  ASSERT_TRUE(out->displayImg);
  for (int y = 0; y < kH; y += 37)
    for (int x = 0; x < kW; x += 41)
      ASSERT_EQ(hex(half.image->getPixel32(x, y)), hex(out->displayImg->getPixel32(x, y))) << x << ", " << y;
  EXPECT_EQ(hex(half.image->getPixel32(kW - 1, kH - 1)), hex(out->displayImg->getPixel32(kW - 1, kH - 1)));

  out->displayBitmap->setAlpha(0.5);
  EXPECT_FALSE(out->coversScreen());
  const Rendered faded = drawnAndRendered();
  EXPECT_EQ(faded.scene, 1);
  EXPECT_EQ(faded.hud, 1);
  out->displayBitmap->setAlpha(1);

  tick(25);
  EXPECT_TRUE(out->isComplete());
  tick();
  EXPECT_EQ(sceneID(), 2);
  EXPECT_FALSE(out->coversScreen());
  EXPECT_FALSE(anyLayerCovered());
  scene(kHandOffOld);
  const Rendered after = drawnAndRendered();
  EXPECT_EQ(after.scene, 1);
  EXPECT_EQ(after.hud, 1);
  EXPECT_EQ(hex(after.image->getPixel32(480, 20)), hex(kStrip));
}

}  // namespace
}  // namespace effects_test
