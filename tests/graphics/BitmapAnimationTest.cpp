#include <gtest/gtest.h>

#include "GraphicsTestEnvironment.h"
#include "core/Reflect.h"
#include "engine/Config.h"
#include "engine/Engine.h"
#include "graphics/AbstractAnimation.h"
#include "graphics/BitmapAnimation.h"
#include "graphics/G.h"
#include "platform/display/ColorMatrixFilter.h"
#include "platform/display/Shape.h"

namespace {

using com::tessary::Config;
using com::tessary::Engine;
using com::tessary::graphics::BitmapAnimation;
using com::tessary::graphics::G;
using com::tessary::models::actor::Animation;
namespace pd = platform::display;

// A model of n frames of the given colours, durations in ms.
core::Ref<Animation> model(std::vector<int> durations, bool looping = true, bool sync = false, int size = 4) {
  auto list = core::make<core::Array>();
  for (int d : durations) list->push(core::Dynamic(d));
  auto m = core::make<Animation>(1, "walk", nullptr, nullptr, nullptr, looping, sync, size * int(durations.size()), size,
                                 0, 0, list, int(durations.size()), int(durations.size()), 1);
  m->frames.clear();
  for (size_t i = 0; i < durations.size(); ++i)
    m->frames.push_back(pd::BitmapData::create(size, size, true, 0xFF000000u | uint32_t(0x40 * (i + 1)) << 16));
  return m;
}

TEST(BitmapAnimation, FramesAdvanceOnlyPastTheirDuration) {
  auto a = core::make<BitmapAnimation>(model({100, 100, 100}));
  std::vector<int> seen;
  for (int i = 1; i <= 31; ++i) {
    a->update(10);
    if (i == 10 || i == 11 || i == 21 || i == 31) seen.push_back(a->getCurrentFrame());
  }
  EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 0}));
  EXPECT_EQ(a->bitmapData().get(), a->model->frames[0].get());
  auto b = core::make<BitmapAnimation>(model({100, 100, 100}));
  b->update(250);
  EXPECT_EQ(b->getCurrentFrame(), 1);
  EXPECT_EQ(b->timer, 150);
  b->update(0);
  EXPECT_EQ(b->getCurrentFrame(), 2);
  // Not looping: the last frame stays and the animation is finished.
  auto c = core::make<BitmapAnimation>(model({10, 10}, false));
  EXPECT_FALSE(c->isFinished());
  c->update(11);
  c->update(11);
  EXPECT_TRUE(c->isFinished());
  EXPECT_EQ(c->getCurrentFrame(), 1);
  c->setFrame(5);  // out of range: frame 0
  EXPECT_EQ(c->getCurrentFrame(), 0);
  EXPECT_FALSE(c->isFinished());
  EXPECT_TRUE(core::make<BitmapAnimation>(model({10}))->isFinished());
}

TEST(BitmapAnimation, SyncedAnimationsFollowTheModel) {
  auto m = model({50, 50, 50}, true, true);
  auto a = core::make<BitmapAnimation>(m);
  m->sharedFrameIndex = 2;
  m->sharedTimer = 17;
  a->update(1000);
  EXPECT_EQ(a->getCurrentFrame(), 2);
  EXPECT_EQ(a->timer, 17);
  EXPECT_EQ(a->bitmapData().get(), m->frames[2].get());
}

TEST(BitmapAnimation, DurationsCopyOnWrite) {
  auto m = model({100, 100, 100});
  auto a = core::make<BitmapAnimation>(m), b = core::make<BitmapAnimation>(m);
  EXPECT_EQ(a->getFrameDurations().get(), m->durations.get());
  a->setFrameDuration(1, 50);
  EXPECT_EQ((*m->durations)[1].toInt(), 100);
  EXPECT_EQ((*b->getFrameDurations())[1].toInt(), 100);
  EXPECT_EQ((*a->getFrameDurations())[1].toInt(), 50);
  b->setFrameDuration(9, 1);  // out of range: still made its own
  EXPECT_TRUE(b->individualDurations);
  b->setFrameDurations(7);
  EXPECT_EQ((*b->getFrameDurations())[2].toInt(), 7);
  // Its own list written null by name holds no frame to set.
  core::setField(*b, "durations", core::Dynamic());
  const core::Dynamic frameAndMs[] = {core::Dynamic(1), core::Dynamic(5)};
  core::callMethod(*b, "setFrameDuration", frameAndMs);
  EXPECT_FALSE(b->getFrameDurations());
}

TEST(BitmapAnimation, EachFrameIsFilteredOncePerFilterList) {
  auto m = model({10, 10});
  auto a = core::make<BitmapAnimation>(m);
  std::array<double, 20> swap{};  // red becomes green
  swap[5] = 1, swap[18] = 1;
  auto filters = core::make<core::Array>();
  filters->push(core::Dynamic(core::make<pd::ColorMatrixFilter>(swap)));
  a->set_filter(filters);
  core::Ref<pd::BitmapData> first = a->bitmapData();
  EXPECT_NE(first.get(), m->frames[0].get());
  EXPECT_EQ(first->getPixel32(0, 0), 0xFF004000u);
  a->setFrame(1);
  a->setFrame(0);
  EXPECT_EQ(a->bitmapData().get(), first.get());  // reused
  // After the model's images are replaced at another size, the tinted frame
  // is made again at the new size.
  m->frames[0] = pd::BitmapData::create(8, 8, true, 0xFF800000);
  m->frameWidth = 8;
  a->framesUpdated();
  EXPECT_EQ(a->bitmapData()->width(), 8);
  EXPECT_EQ(a->bitmapData()->getPixel32(0, 0), 0xFF008000u);
  EXPECT_EQ(a->x(), -4);
  // An empty list shows the frame unfiltered.
  a->set_filter(core::make<core::Array>());
  EXPECT_EQ(a->bitmapData()->getPixel32(0, 0), 0xFF800000u);
  a->set_filter(nullptr);
  EXPECT_EQ(a->bitmapData().get(), m->frames[0].get());
}

// The filter cache starts with the first filter list, cleared ones included;
// lists a script drops by name are started again at the next showing.
TEST(BitmapAnimation, TheFilterCacheExistsFromTheFirstFilterList) {
  auto m = model({10, 10, 10});
  auto a = core::make<BitmapAnimation>(m);
  EXPECT_TRUE(core::getField(*a, "frames").isNull());
  EXPECT_TRUE(core::getField(*a, "filteredFrames").isNull());
  a->setFrame(1);
  a->framesUpdated();
  EXPECT_FALSE(a->frames);
  EXPECT_EQ(a->bitmapData().get(), m->frames[1].get());
  a->set_filter(nullptr);
  ASSERT_TRUE(a->frames && a->filteredFrames);
  EXPECT_EQ(a->frames->size(), 3u);
  EXPECT_EQ(a->filteredFrames->toString(), "[false,false,false]");
  a->set_filter(core::make<core::Array>());
  core::setField(*a, "frames", core::Dynamic());
  core::setField(*a, "filteredFrames", core::Dynamic());
  a->setFrame(2);
  ASSERT_TRUE(a->frames && a->filteredFrames);
  EXPECT_TRUE((*a->filteredFrames)[2].toBool());
  EXPECT_EQ(a->bitmapData()->getPixel32(0, 0), m->frames[2]->getPixel32(0, 0));
}

TEST(BitmapAnimation, SettingFiltersRefillsItsOwnListsAndLeavesHeldOnesAlone) {
  auto m = model({10, 10});
  auto a = core::make<BitmapAnimation>(m);
  std::array<double, 20> swap{};
  swap[5] = 1, swap[18] = 1;
  auto filters = core::make<core::Array>();
  filters->push(core::Dynamic(core::make<pd::ColorMatrixFilter>(swap)));
  a->set_filter(filters);
  // Held by a script: a new set of filters must not empty it under its holder.
  core::Ref<core::Array> held = a->frames;
  a->set_filter(filters);
  EXPECT_NE(a->frames.get(), held.get());
  EXPECT_EQ(held->size(), 2u);
  EXPECT_TRUE(held->get(0).as<pd::BitmapData>() != nullptr);
  // Held by the animation only: refilled in place, frames filtered anew.
  core::Ref<pd::BitmapData> before = a->bitmapData();
  core::Array* ownList = a->frames.get();
  held = nullptr;
  a->set_filter(filters);
  EXPECT_EQ(a->frames.get(), ownList);
  EXPECT_EQ(a->frames->size(), 2u);
  EXPECT_EQ(a->filteredFrames->size(), 2u);
  EXPECT_NE(a->bitmapData().get(), before.get());
  EXPECT_EQ(a->bitmapData()->getPixel32(0, 0), 0xFF004000u);
}

TEST(BitmapAnimation, DrawAndUnreadableImages) {
  auto m = model({10});
  auto a = core::make<BitmapAnimation>(m);
  auto g = core::make<G>();
  auto shape = core::make<pd::Shape>();
  g->graphics = shape;
  g->alpha = 0.5;
  a->draw(*g, 1, 1, 0, 1);
  auto img = pd::BitmapData::create(8, 8, true, 0);
  img->draw(*shape);
  EXPECT_TRUE(graphics_test::near(img->getPixel32(2, 2), 0x7F400000, 2)) << graphics_test::hex(img->getPixel32(2, 2));
  // With disposeImages and frames no longer readable: nothing is drawn and
  // the placeholder is the current image.
  shape->graphics().clear();
  const bool keep = Config::disposeImages;
  Config::disposeImages = true;
  m->frames[0]->disposeSoftwareBuffer();
  a->draw(*g, 1, 1, 0, 1);
  EXPECT_TRUE(shape->graphics().empty());
  EXPECT_EQ(a->getCurrentImage().get(), Animation::UNLOADED.get());
  Config::disposeImages = keep;
}

TEST(BitmapAnimation, ImplementsTheInterfaceByClassPath) {
  auto a = core::make<BitmapAnimation>(model({10, 10}));
  const core::Class* iface = core::Class::forName("com.tessary.graphics.AbstractAnimation");
  ASSERT_NE(iface, nullptr);
  EXPECT_TRUE(core::isOfType(core::Dynamic(a), *iface));
  com::tessary::graphics::AbstractAnimation* base = a.get();
  base->setFrame(1);
  EXPECT_EQ(core::callMethod(*a, "getCurrentFrame", {}).toInt(), 1);
}

}  // namespace
