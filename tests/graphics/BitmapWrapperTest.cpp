/*
 * Exercises the conversion between a wrapper's position in game units and its display coordinates,
 * imgX × SCALE less the parent's anchor, with an origin offset on top. Further cases run the
 * tweens that write those positions through TweenManager, the smoothing flag of the wrapped
 * bitmap, and access by name. SCALE and the tween list are static, so the fixture puts both back
 * after each case.
 */
#include <gtest/gtest.h>

#include "core/Reflect.h"
#include "engine/Engine.h"
#include "graphics/BitmapTweenProperties.h"
#include "graphics/BitmapWrapper.h"
#include "graphics/EngineScaleUpdateListener.h"
#include "graphics/fonts/Label.h"
#include "utils/Utils.h"
#include "utils/motion/Easing.h"
#include "utils/motion/TweenManager.h"

namespace {

using com::tessary::Engine;
using com::tessary::graphics::BitmapWrapper;
using com::tessary::utils::PointObject;
using com::tessary::utils::motion::Easing;
using com::tessary::utils::motion::TweenManager;
namespace pd = platform::display;

class BitmapWrapperTest : public ::testing::Test {
 protected:
  // At a scale of 1 a missing multiplication would go unnoticed.
  void SetUp() override { Engine::SCALE = 2; }
  void TearDown() override {
    Engine::SCALE = 1;
    TweenManager::resetStatics();
  }
  core::Ref<BitmapWrapper> wrapper() {
    return core::make<BitmapWrapper>(core::make<pd::Bitmap>(pd::BitmapData::create(4, 4)));
  }
};

TEST_F(BitmapWrapperTest, PositionInGameUnitsLessTheAnchor) {
  auto w = wrapper();
  EXPECT_EQ(w->cacheParentAnchor.get(), com::tessary::utils::Utils::zero.get());
  w->set_imgX(10);
  EXPECT_EQ(w->x(), 20);
  EXPECT_EQ(w->get_imgX(), 10);
  auto anchor = core::make<PointObject>(16, 16);
  w->cacheParentAnchor = anchor;  // shared with the actor, never copied
  w->set_imgX(10);
  // 10 × 2 - 16 = 4.
  EXPECT_EQ(w->x(), 4);
  anchor->setTo(24, 16);
  // The changed anchor is applied here: 10 × 2 - 24 = -4, and reading back gives (-4 + 24) / 2 =
  // 10.
  w->updatePosition();
  EXPECT_EQ(w->x(), -4);
  EXPECT_EQ(w->get_imgX(), 10);
}

TEST_F(BitmapWrapperTest, OriginKeepsTheImageInPlaceAndSurvivesAScaleChange) {
  auto w = wrapper();
  w->set_imgX(10);
  w->set_imgY(10);
  w->setOrigin(8, 8);
  // The wrapper moves by 8 × 2 = 16 and the bitmap inside it by -16, so the top-left corner stays
  // at 36 - 16 = 20.
  EXPECT_EQ(w->x(), 36);
  EXPECT_EQ(w->y(), 36);
  EXPECT_EQ(w->img->x(), -16);
  EXPECT_EQ(w->img->y(), -16);
  // Setting the same origin again must not add the 16 a second time.
  w->setOrigin(8, 8);
  EXPECT_EQ(w->x(), 36);
  // From scale 1 to 2 the image's top-left stays at imgX x SCALE.
  Engine::SCALE = 1;
  auto v = wrapper();
  v->set_imgX(10);
  v->setOrigin(8, 8);
  Engine::SCALE = 2;
  v->updateScale();
  EXPECT_EQ(v->x() + v->img->x(), 20);
  EXPECT_EQ(v->y() + v->img->y(), 0);
}

TEST_F(BitmapWrapperTest, TweensMoveTheWrapperAndCancelTouchesOnlyActiveOnes) {
  auto w = wrapper();
  auto& props = w->get_tweenProps();
  EXPECT_EQ(w->get_tweenProps().get(), props.get());
  EXPECT_FALSE(props->xy->active || props->angle->active || props->alpha->active || props->scaleXY->active);
  // The values run from 0 to 10 in x and 0 to 5 in y. Ten updates of 10 reach the full 100, so at
  // SCALE 2 the wrapper ends at 20, 10.
  props->xy->tween(0, 10, 0, 5, Easing::linear, 100);
  for (int i = 0; i < 10; ++i) TweenManager::update(10);
  EXPECT_EQ(w->get_imgX(), 10);
  EXPECT_EQ(w->x(), 20);
  EXPECT_EQ(w->y(), 10);
  props->alpha->tween(1, 0, Easing::linear, 100);
  props->pause();
  EXPECT_TRUE(props->xy->paused && props->angle->paused && props->scaleXY->paused);
  props->unpause();
  props->cancel();
  EXPECT_FALSE(props->alpha->active);
  EXPECT_TRUE(TweenManager::activeObjects->empty());
  // A running tween of a wrapper that goes away calls nothing afterwards.
  {
    auto gone = wrapper();
    gone->get_tweenProps()->angle->tween(0, 90, Easing::linear, 100);
  }
  EXPECT_TRUE(TweenManager::activeObjects->empty());
  // This update would reach the tween if it were still listed.
  TweenManager::update(10);
}

TEST_F(BitmapWrapperTest, SmoothingIsTheImagesAndBothListenersPassTheClassPathTest) {
  auto w = wrapper();
  w->set_smoothing(true);
  EXPECT_TRUE(w->img->smoothing());
  // Changed on the bitmap directly, to show that the wrapper reports the bitmap's flag and not one
  // of its own.
  w->img->setSmoothing(false);
  EXPECT_FALSE(w->get_smoothing());
  const core::Class* iface = core::Class::forName("com.tessary.graphics.EngineScaleUpdateListener");
  ASSERT_NE(iface, nullptr);
  EXPECT_TRUE(core::isOfType(core::Dynamic(w), *iface));
  EXPECT_TRUE(core::isOfType(core::Dynamic(core::make<com::tessary::graphics::fonts::Label>()), *iface));
  EXPECT_FALSE(core::isOfType(core::Dynamic(core::make<pd::Sprite>()), *iface));
  // Writing by name must run the setter, which moves the wrapper to 3 × 2 = 6.
  core::setField(*w, "imgX", core::Dynamic(3), true);
  EXPECT_EQ(w->x(), 6);
}

}  // namespace
