// What a script can do by name to the graphics objects that other objects
// refer to: write anchors and tweens of the wrong kind, keep tweens and their
// callbacks beyond the objects they act on, change the lists the objects
// draw from, and pass a font its description.
//
// The callbacks' cases make new objects of the same classes right after the
// old ones went: a callback that still reached the freed object would act on
// the new one (which takes the freed memory) or be caught by the sanitizer.

#include <string>

#include "EffectsFixture.h"
#include "GraphicsTestEnvironment.h"
#include "core/Array.h"
#include "core/Reflect.h"
#include "core/ValueRef.h"
#include "graphics/BitmapTweenProperties.h"
#include "graphics/BitmapWrapper.h"
#include "graphics/fonts/Label.h"
#include "graphics/shaders/InlineShader.h"
#include "graphics/shaders/PostProcess.h"
#include "graphics/transitions/BubblesTransition.h"
#include "graphics/transitions/FadeOutTransition.h"
#include "graphics/transitions/PixelizeTransition.h"
#include "graphics/transitions/SlideTransition.h"
#include "models/Font.h"
#include "platform/display/Bitmap.h"
#include "platform/display/Sprite.h"
#include "platform/geom/Point.h"
#include "utils/PointObject.h"
#include "utils/motion/TweenFloat.h"
#include "utils/motion/TweenFloat2.h"

namespace effects_test {
namespace {

namespace pd = platform::display;
namespace sh = com::tessary::graphics::shaders;
namespace tr = com::tessary::graphics::transitions;
using com::tessary::graphics::BitmapTweenProperties;
using com::tessary::graphics::BitmapWrapper;
using com::tessary::graphics::fonts::Label;
using com::tessary::utils::PointObject;
using com::tessary::utils::motion::TweenFloat;
using com::tessary::utils::motion::TweenFloat2;
using core::Dynamic;
using core::make;

core::Ref<BitmapWrapper> heldWrapper() { return make<BitmapWrapper>(make<pd::Bitmap>(pd::BitmapData::create(4, 4))); }

// A tween restarted by name to run at once (0 ms: it completes inside the
// call), then its kept callback called by hand, as a script can do both.
void restartAndCall(TweenFloat& tween, const core::Ref<core::Function>& callback) {
  const Dynamic args[] = {Dynamic(0), Dynamic(90), Dynamic(), Dynamic(0)};
  core::callMethod(tween, "tween", args);
  ASSERT_TRUE(callback);
  (*callback)();
}

TEST_F(EffectsTest, AnchorsWrittenByNameArePointsOrLeftAsTheyWere) {
  auto wrapper = heldWrapper();
  auto label = make<Label>();
  engine->master->addChild(wrapper);
  engine->master->addChild(label);
  wrapper->imgX = 10;
  label->labelX = 10;
  auto shared = make<PointObject>(3, 5);
  struct Case {
    const char* what;
    Dynamic value;
    double x;            // the anchor's x afterwards
    bool keepsShared;    // the anchor is still the shared point object
  };
  const Case cases[] = {
      {"a point object", Dynamic(shared), 3, true},
      {"null", Dynamic(), 3, true},
      {"a number", Dynamic(7), 3, true},
      {"a label", Dynamic(make<Label>()), 3, true},
      {"a platform point", core::wrapValue(platform::geom::Point(2, 4)), 2, false},
  };
  for (core::Object* target : {static_cast<core::Object*>(wrapper.get()), static_cast<core::Object*>(label.get())}) {
    core::setField(*target, "cacheParentAnchor", Dynamic(shared));
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(target->getClass().name()) + ", " + c.what);
      core::setField(*target, "cacheParentAnchor", c.value);
      // The engine's walk over the scale listeners places both by the anchor
      // (scale 2 before the reload, 1 after).
      Engine::SCALE = 2;
      engine->reloadScreen();
      ASSERT_EQ(Engine::SCALE, 1);
      auto* placed = dynamic_cast<pd::DisplayObject*>(target);
      EXPECT_EQ(placed->x(), 10 - c.x);
      auto anchor = core::getField(*target, "cacheParentAnchor").asRef<PointObject>();
      ASSERT_TRUE(anchor);
      EXPECT_EQ(anchor == shared, c.keepsShared);
      EXPECT_EQ(anchor->x, c.x);
      core::setField(*target, "cacheParentAnchor", Dynamic(shared));
    }
  }
}

TEST_F(EffectsTest, ImageTweenFieldsWrittenByNameAlwaysHoldATween) {
  auto wrapper = heldWrapper();
  BitmapTweenProperties& props = *wrapper->get_tweenProps();
  const auto xy = props.xy;
  const auto angle = props.angle;
  for (const char* field : {"xy", "angle", "alpha", "scaleXY"}) {
    SCOPED_TRACE(field);
    const Dynamic before = core::getField(props, field);
    for (const Dynamic& wrong : {Dynamic(), Dynamic(3), Dynamic(wrapper)}) {
      core::setField(props, field, wrong);
      EXPECT_EQ(core::getField(props, field).asObject(), before.asObject());
    }
  }
  // A tween of the field's class replaces it (a one-value tween is no
  // position tween).
  auto otherAngle = make<TweenFloat>();
  core::setField(props, "angle", Dynamic(otherAngle));
  core::setField(props, "xy", Dynamic(make<TweenFloat>()));
  EXPECT_EQ(props.angle, otherAngle);
  EXPECT_EQ(props.xy, xy);
  angle->tween(0, 1, nullptr, 100);
  otherAngle->tween(0, 1, nullptr, 100);
  core::callMethod(props, "pause", {});
  EXPECT_TRUE(otherAngle->paused);
  core::callMethod(props, "unpause", {});
  core::callMethod(props, "cancel", {});
  EXPECT_FALSE(otherAngle->active);
  wrapper = nullptr;
}

TEST_F(EffectsTest, ImageTweensKeptByAScriptActOnNothingOnceTheirWrapperIsGone) {
  core::Ref<TweenFloat> kept;
  core::Ref<core::Function> keptCallback;
  core::Ref<core::Object> madeByName;
  {
    auto gone = heldWrapper();
    auto props = core::getField(*gone, "tweenProps", true);
    kept = core::getField(props, "angle").asRef<TweenFloat>();
    ASSERT_TRUE(kept);
    keptCallback = kept->onUpdate;
    // A tween set made by name for a wrapper that does not own it.
    const Dynamic args[] = {Dynamic(gone)};
    madeByName = core::createInstance("com.tessary.graphics.BitmapTweenProperties", args);
    ASSERT_TRUE(madeByName);
  }
  auto other = heldWrapper();
  other->get_tweenProps()->angle->value = 45;
  restartAndCall(*kept, keptCallback);
  EXPECT_EQ(other->rotation(), 0);
  EXPECT_TRUE(core::getField(*madeByName, "bmp").isNull());
  auto& xy = *core::getField(*madeByName, "xy").as<TweenFloat2>();
  xy.tween(0, 5, 0, 7, nullptr, 0);
  (*xy.onUpdate)();
  EXPECT_EQ(other->get_imgX(), 0);
  EXPECT_EQ(other->x(), 0);
}

TEST_F(EffectsTest, ATransitionsStopCallbackKeptByAScriptStopsNothingOnceItIsGone) {
  core::Ref<TweenFloat> kept;
  core::Ref<core::Function> keptCallback;
  {
    auto gone = make<tr::FadeOutTransition>(1.0);
    gone->start();
    kept = core::getField(*gone, "rectAlpha").asRef<TweenFloat>();
    ASSERT_TRUE(kept);
    keptCallback = kept->onComplete;
    gone->cleanup();
  }
  auto other = make<tr::FadeOutTransition>(1.0);
  restartAndCall(*kept, keptCallback);
  EXPECT_FALSE(other->isComplete());
}

TEST_F(EffectsTest, AUniformTweenKeptByAScriptQueuesNothingOnceItsPassIsGone) {
  const char* const program = "uniform float level; void main() { gl_FragColor = vec4(level, 0.0, 0.0, 1.0); }";
  core::Ref<TweenFloat> kept;
  core::Ref<core::Function> keptCallback;
  {
    auto gone = make<sh::InlineShader>(program);
    gone->model->setUniform("level", Dynamic(0.5));
    gone->model->tweenUniform("level", 1, 1);
    kept = gone->model->uniformTweens->get("level").asRef<TweenFloat>();
    ASSERT_TRUE(kept);
    keptCallback = kept->onUpdate;
  }
  auto other = make<sh::InlineShader>(program);
  restartAndCall(*kept, keptCallback);
  EXPECT_TRUE(other->model->changedUniforms->empty());
  // Kept alone, the callback outlives its tween too.
  kept = nullptr;
  (*keptCallback)();
  EXPECT_TRUE(other->model->changedUniforms->empty());
}

TEST_F(EffectsTest, TheBubblesDrawTheCentresTheScriptsListHolds) {
  verticalBands({0x00FF00});
  auto bubbles = make<tr::BubblesTransition>(Dynamic(tr::Transition::OUT), 1.0, 50, static_cast<int32_t>(0xFF0000FFu));
  bubbles->start();
  steps(*bubbles, 100);  // the last radius covers every cell
  auto list = core::getField(*bubbles, "bubblePositions").asRef<core::Array>();
  ASSERT_TRUE(list);
  EXPECT_EQ(core::getField(*bubbles, "bubblePositions").asObject(), list.get());
  list->items().clear();
  list->push(Dynamic(make<PointObject>(100, 100)));
  list->push(Dynamic(7));  // no point: passed over
  bubbles->draw(nullptr);
  auto img = render();
  EXPECT_EQ(graphics_test::hex(img->getPixel32(100, 100)), graphics_test::hex(0xFF0000FFu));
  EXPECT_EQ(graphics_test::hex(img->getPixel32(900, 550)), graphics_test::hex(0xFF00FF00u));
  // A write that is no list keeps the one draw walks.
  core::setField(*bubbles, "bubblePositions", Dynamic());
  EXPECT_EQ(core::getField(*bubbles, "bubblePositions").asObject(), list.get());
  bubbles->cleanup();
}

TEST_F(EffectsTest, AFontJudgesTheDescriptionItIsGivenByName) {
  auto font = make<com::tessary::models::Font>(7, 0, "Seven", false);  // it has no description file
  const std::string lspace = R"(<font><info face="x" lspace="2"/></font>)";
  const std::string plain = R"(<font><info face="x"/></font>)";
  struct Case {
    Dynamic description;
    bool bitmapFont;
  };
  for (const Case& c : {Case{Dynamic(lspace), true}, Case{Dynamic(plain), false}, Case{Dynamic(), false}}) {
    SCOPED_TRACE(c.description.toString());
    const Dynamic args[] = {c.description};
    EXPECT_EQ(core::callMethod(*font, "isBitmapFont", args).toBool(), c.bitmapFont);
  }
}

TEST_F(EffectsTest, PicturesFirstReadAfterCleanupShowTheLastFrameDrawn) {
  verticalBands({0xFF0000, 0x0000FF});
  const uint32_t red = 0xFFFF0000u, blue = 0xFF0000FFu;
  auto slide = make<tr::SlideTransition>(engine->master, engine->colorLayer, 1.0, Dynamic("left"));
  auto pixelize = make<tr::PixelizeTransition>(1.0, 8, 8);
  for (tr::Transition* t : {static_cast<tr::Transition*>(slide.get()), static_cast<tr::Transition*>(pixelize.get())}) {
    t->start();
    steps(*t, 50);
    t->draw(nullptr);
    t->cleanup();
  }
  // Half-way: the scene shifted left by 480 beside the old picture.
  struct Case {
    core::Object* holder;
    const char* field;
    int x;
    uint32_t want;
  };
  const Case cases[] = {
      {slide.get(), "newBitmap", 100, red},       {slide.get(), "newBitmap", 900, blue},
      {slide.get(), "drawBitmap", 100, blue},     {slide.get(), "drawBitmap", 700, red},
      {pixelize.get(), "srcImg", 100, red},       {pixelize.get(), "srcImg", 900, blue},
  };
  for (const Case& c : cases) {
    auto* picture = core::getField(*c.holder, c.field).as<pd::BitmapData>();
    ASSERT_NE(picture, nullptr) << c.field;
    EXPECT_TRUE(graphics_test::near(picture->getPixel32(c.x, 300), c.want))
        << c.field << " at " << c.x << ": " << graphics_test::hex(picture->getPixel32(c.x, 300));
  }
}

}  // namespace
}  // namespace effects_test
