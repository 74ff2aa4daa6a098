// Showing images: wrappers attached to the HUD and to layers, their order
// among their parent's children, their filters, and the tweens that move,
// turn, fade and grow them.

#include "ScriptFixture.h"
#include "graphics/BitmapWrapper.h"
#include "models/scene/Layer.h"
#include "models/scene/TileLayer.h"
#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/display/BlendMode.h"
#include "platform/display/ColorMatrixFilter.h"
#include "utils/motion/EasingFunction.h"

namespace scripttest {
namespace {

namespace ms = com::tessary::models::scene;
using com::tessary::graphics::BitmapWrapper;
using core::Dynamic;

// Shows bitmap wrappers on layers and checks where they end up. Attaching makes a wrapper a child
// of a layer and also enters it in that layer's attachedImages, so the tests watch the child index
// and the list together. Each test starts with a fresh HUD layer in the engine and a second layer
// of its own. Some calls go straight to Script and others by name through call, which passes
// Dynamic arguments. Tweens change nothing until steps advances the time.
class ImageDisplayTest : public ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    layer = core::make<ms::Layer>(0, "front", 0, 1, 1, 1, platform::display::BlendMode::Normal, nullptr);
    engine->hudLayer = core::make<ms::Layer>(-1, "hud", 0, 1, 1, 1, platform::display::BlendMode::Normal, nullptr);
  }
  static core::Ref<BitmapWrapper> wrapper() {
    return core::make<BitmapWrapper>(
        core::make<platform::display::Bitmap>(platform::display::BitmapData::create(4, 4, true, 0xFFFF0000u)));
  }
  core::Ref<ms::Layer> layer;
};

TEST_F(ImageDisplayTest, AttachedWrappersArePlacedAndListedOnce) {
  auto w = wrapper();
  // A layer may already have children of its own, so the count is taken before attaching. Indexes
  // start at 0, which makes this count the index of the next child added at the end.
  const int hudChildren = engine->hudLayer->numChildren();
  call("attachImageToHUD", {Dynamic(w), Dynamic(12), Dynamic(7)});
  EXPECT_EQ(w->parent(), engine->hudLayer.get());
  EXPECT_EQ(w->imgX, 12);
  EXPECT_EQ(w->imgY, 7);
  EXPECT_EQ(engine->hudLayer->attachedImages->size(), 1u);
  EXPECT_EQ(Script::getOrderForImage(w), hudChildren);

  // Moving it to a layer detaches it from the HUD; twice lists it once.
  auto behind = wrapper();
  Script::attachImageToLayer(behind, layer, 0, 0, Script::FRONT);
  Script::attachImageToLayer(w, layer, 3, 4, Script::FRONT);
  // The repeated call must leave two entries in the list, for behind and w, not three.
  Script::attachImageToLayer(w, layer, 3, 4, Script::FRONT);
  EXPECT_EQ(w->parent(), layer.get());
  EXPECT_EQ(engine->hudLayer->numChildren(), hudChildren);
  EXPECT_EQ(engine->hudLayer->attachedImages->size(), 0u) << "a layer lists only what is on it";
  EXPECT_EQ(layer->attachedImages->size(), 2u);
  EXPECT_EQ(Script::getOrderForImage(w), layer->numChildren() - 1);
  // Attaching again with BACK moves a wrapper that is already on the layer: behind goes to index
  // 0, below w.
  call("attachImageToLayer", {Dynamic(behind), Dynamic(layer), Dynamic(0), Dynamic(0), Dynamic(Script::BACK)});
  EXPECT_EQ(Script::getOrderForImage(behind), 0);

  // A null or background layer takes nothing.
  auto loose = wrapper();
  Script::attachImageToLayer(loose, nullptr, 0, 0, Script::FRONT);
  // An index of -1 means the wrapper has no parent; null gives the same answer, so callers need no
  // check of their own.
  EXPECT_EQ(Script::getOrderForImage(loose), -1);
  EXPECT_EQ(Script::getOrderForImage(nullptr), -1);
}

TEST_F(ImageDisplayTest, OrderMovesWithinTheParentOnly) {
  std::vector<core::Ref<BitmapWrapper>> ws = {wrapper(), wrapper(), wrapper()};
  for (auto& w : ws) Script::attachImageToLayer(w, layer, 0, 0, Script::FRONT);
  // Reordering does not change the number of children, so this last index holds for the whole
  // test.
  const int front = layer->numChildren() - 1;
  Script::bringImageToBack(ws[2]);
  EXPECT_EQ(Script::getOrderForImage(ws[2]), 0);
  // A step past either end is ignored: the index neither goes below 0 nor wraps round to the
  // front.
  Script::bringImageBack(ws[2]);
  EXPECT_EQ(Script::getOrderForImage(ws[2]), 0) << "already at the back";
  Script::bringImageForward(ws[2]);
  EXPECT_EQ(Script::getOrderForImage(ws[2]), 1);
  Script::bringImagetoFront(ws[2]);
  EXPECT_EQ(Script::getOrderForImage(ws[2]), front);
  Script::bringImageForward(ws[2]);
  EXPECT_EQ(Script::getOrderForImage(ws[2]), front) << "already in front";
  Script::setOrderForImage(ws[2], front + 5);
  EXPECT_EQ(Script::getOrderForImage(ws[2]), front) << "an index beyond the children changes nothing";
  Script::setOrderForImage(ws[2], 0);
  EXPECT_EQ(Script::getOrderForImage(ws[2]), 0);
}

TEST_F(ImageDisplayTest, AFilterReplacesTheLastOneSet) {
  auto w = wrapper();
  auto first = Script::createNegativeFilter(), second = Script::createSepiaFilter();
  call("setFilterForImage", {Dynamic(w), Dynamic(first)});
  Script::setFilterForImage(w, second);
  ASSERT_EQ(w->img->filters().size(), 1u);
  // Comparing addresses shows that the image holds the very filter passed in, and the size of 1
  // above shows that the first one was dropped and not stacked.
  EXPECT_EQ(w->img->filters()[0].get(), second.get());
  Script::clearFiltersForImage(w);
  EXPECT_TRUE(w->img->filters().empty());
}

TEST_F(ImageDisplayTest, TweensRunFromTheValuesAtTheCall) {
  auto w = wrapper();
  w->setRotation(30);
  // Four tweens run on one wrapper at the same time, each on different properties, so none may
  // cancel another. The turn is relative: it begins at the 30 set above and ends at 30 + 90 = 120.
  call("spinImageBy", {Dynamic(w), Dynamic(90), Dynamic(0.5)});
  Script::moveImageBy(w, 10, -20, 0.5, nullptr);
  call("growImageTo", {Dynamic(w), Dynamic(2), Dynamic(3), Dynamic(0.5)});
  Script::fadeImageTo(w, 0.25, 0.5, nullptr);
  // Fifty steps make up the half second, so one step is 10 ms and 25 steps are the middle of the
  // tween: 30 + 90 / 2 = 75.
  steps(25);
  EXPECT_NEAR(w->rotation(), 75, 1e-9);
  steps(25);
  EXPECT_NEAR(w->rotation(), 120, 1e-9);
  EXPECT_DOUBLE_EQ(w->imgX, 10);
  EXPECT_DOUBLE_EQ(w->imgY, -20);
  EXPECT_DOUBLE_EQ(w->scaleX(), 2);
  EXPECT_DOUBLE_EQ(w->scaleY(), 3);
  EXPECT_DOUBLE_EQ(w->alpha(), 0.25);
  // By name, the duration and easing default to one second, linear.
  call("moveImageTo", {Dynamic(w), Dynamic(110), Dynamic(-20)});
  // With the default of one second, 50 steps are half the way from 10 to 110, which is 60. Any
  // easing other than linear could miss that value.
  steps(50);
  EXPECT_NEAR(w->imgX, 60, 1e-9);
  steps(50);
  EXPECT_DOUBLE_EQ(w->imgX, 110);
}

}  // namespace
}  // namespace scripttest
