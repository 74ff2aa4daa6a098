// Sprites over written data sets: frames cut from strips at two asset
// scales, placeholders for missing strips, shapes and durations of the
// reader, and the shared animation clock.

#include <gtest/gtest.h>

#include "ModelFixture.h"
#include "core/Reflect.h"
#include "engine/registerClasses.h"
#include "box2D/dynamics/B2FixtureDef.h"
#include "io/zrf/actortype/ZrfAnimShape.h"
#include "io/zrf/actortype/ZrfAnimation.h"
#include "io/zrf/actortype/ZrfSprite.h"
#include "io/zrf/shape/ZrfCircle.h"
#include "io/zrf/shape/ZrfPoint.h"
#include "io/zrf/shape/ZrfPolygon.h"
#include "models/actor/Animation.h"
#include "models/actor/Sprite.h"
#include "models/collision/Hitbox.h"
#include "platform/display/BitmapData.h"
#include "utils/LazyIntMap.h"
#include "zrf/io/ZrfIntList.h"
#include "zrf/io/ZrfList.h"
#include "zrfwriter/ZrfWriter.h"

using com::tessary::Data;
using com::tessary::Engine;
using com::tessary::models::GameModel;
using com::tessary::models::actor::Animation;
using com::tessary::models::actor::Sprite;
using com::tessary::models::collision::Hitbox;
using platform::display::BitmapData;
namespace za = com::tessary::io::zrf::actortype;
namespace zs = com::tessary::io::zrf::shape;

namespace {

// An opaque colour that differs for each frame: red is 0x10 * (i + 1) and blue is i, so frame 0 is
// 0xFF100000 and frame 5 is 0xFF600005. Red fits its byte up to i = 14.
uint32_t colour(int i) { return 0xFF000000u | static_cast<uint32_t>(0x10 * (i + 1)) << 16 | static_cast<uint32_t>(i); }

// A strip of across × down frames of w × h pixels, frame i filled with colour(i).
std::vector<uint8_t> strip(int across, int down, int w, int h) {
  auto image = BitmapData::create(across * w, down * h, true, 0);
  // Frames run row by row from the top left: with three across, frame 4 goes to column 1 of row 1.
  // PNG is lossless, so the tests can compare the colours exactly.
  for (int i = 0; i < across * down; ++i)
    image->fillRect(platform::geom::Rectangle((i % across) * w, (i / across) * h, w, h), colour(i));
  return image->encodePng(image->rect());
}

// One animation to be written. Width and height measure the whole strip at scale 1, not a frame:
// the default 30 x 20 in a grid of 3 x 2 gives six frames of 10 x 10.
struct AnimSpec {
  int32_t id = 0;
  int32_t width = 30, height = 20, numFrames = 6, across = 3, down = 2;
  std::vector<int32_t> durations = {};
  bool loop = true;
  std::vector<std::vector<std::pair<double, double>>> polygons = {};
  bool sensor = false;
};

// Returns a builder for a sprite record, working on copies of its arguments because it runs later.
// It makes the polygons of all animations first and the sprite after them, since each shape entry
// is given a finished polygon to refer to.
std::function<core::Dynamic(zrf::io::ZrfWriter&)> spriteRecord(int32_t id, int32_t atlas,
                                                               std::vector<AnimSpec> anims,
                                                               std::string name = "Hero") {
  return [=](zrf::io::ZrfWriter& w) {
    std::vector<std::vector<core::Dynamic>> shapes;
    for (const auto& a : anims) {
      // An animation without polygons still gets an empty entry, which keeps shapes[k] in step
      // with anims[k] below.
      shapes.emplace_back();
      for (const auto& poly : a.polygons) {
        auto p = core::make<zs::ZrfPolygon>(w);
        p->allocateNew();
        auto& points = p->createPoints(static_cast<int32_t>(poly.size()));
        for (const auto& [x, y] : poly) {
          auto& pt = points.getNext<zs::ZrfPoint>();
          pt.setX(x);
          pt.setY(y);
        }
        shapes.back().push_back(core::Dynamic(p));
      }
    }
    auto r = core::make<za::ZrfSprite>(w);
    r->allocateNew();
    r->setId(id);
    r->setAtlasID(atlas);
    r->setName(name);
    r->setReadableImages(true);
    // Each list is created with its exact length and then filled in order by as many getNext or
    // writeInt calls, so the two loops must agree on the counts.
    auto& list = r->createAnimations(static_cast<int32_t>(anims.size()));
    for (size_t k = 0; k < anims.size(); ++k) {
      const AnimSpec& a = anims[k];
      auto& rec = list.getNext<za::ZrfAnimation>();
      rec.setId(a.id);
      rec.setWidth(a.width);
      rec.setHeight(a.height);
      rec.setNumFrames(a.numFrames);
      rec.setAcross(a.across);
      rec.setDown(a.down);
      rec.setLoop(a.loop);
      auto& d = rec.createDurations(static_cast<int32_t>(a.durations.size()));
      for (int32_t v : a.durations) d.writeInt(v);
      auto& s = rec.createShapes(static_cast<int32_t>(shapes[k].size()));
      for (size_t j = 0; j < shapes[k].size(); ++j) {
        auto& shape = s.getNext<za::ZrfAnimShape>();
        // The id is the polygon's index in its animation, and it is the key under which the tests
        // look the shape up in simpleShapes and physicsShapes.
        shape.setId(static_cast<int32_t>(j));
        shape.setSensor(a.sensor);
        shape.setGroupID(5);
        shape.setShape(shapes[k][j]);
      }
    }
    return core::Dynamic(r);
  };
}

// Sets the asset folder that strip paths are built from and clears the animations' static state
// around each test. Without that, animations of an earlier test could still be listed on the
// shared clock.
class SpriteTest : public modeltest::ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    Engine::IMG_BASE = "1x";
    Animation::resetStatics();
  }
  void TearDown() override {
    // Scale and folder are static and some tests change them, so both are put back for the tests
    // that follow.
    Engine::SCALE = 1;
    Engine::IMG_BASE.clear();
    Animation::resetStatics();
    ModelTest::TearDown();
  }
  Sprite* sprite(int32_t id) { return Data::get().resources->get(id).as<Sprite>(); }
};

TEST_F(SpriteTest, StripsAreCutIntoFramesAtTheAssetScale) {
  for (int scale : {1, 2}) {
    Engine::SCALE = scale;
    Engine::IMG_BASE = std::to_string(scale) + "x";
    set.atlases = {{1, "All", true, {2}}};
    set.resources = {spriteRecord(2, 1, {AnimSpec{}})};
    set.write();
    // The strip's pixels grow with the scale while the record stays the same: at scale 2 the image
    // is 60 x 40 and each frame 20 x 20, yet the sprite still reports 10 x 10.
    set.writeFile("assets/graphics/" + Engine::IMG_BASE + "/sprite-2-0.png", strip(3, 2, 10 * scale, 10 * scale));
    GameModel::get();
    Sprite* s = sprite(2);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->get_width(), 10);
    EXPECT_EQ(s->get_height(), 10);
    Animation* a = s->animation(0);
    ASSERT_TRUE(a);
    EXPECT_TRUE(a->graphicsLoaded);
    ASSERT_EQ(a->frames.size(), 6u);
    for (int i = 0; i < 6; ++i) {
      const auto& f = a->frames[static_cast<size_t>(i)];
      EXPECT_EQ(f->width(), 10 * scale);
      EXPECT_EQ(f->height(), 10 * scale);
      EXPECT_EQ(f->getPixel32(0, 0), colour(i)) << "scale " << scale << " frame " << i;
      // Together with the first pixel, the opposite corner shows that the cut is aligned: a frame
      // shifted by one pixel would take in a neighbour's colour or the edge.
      EXPECT_EQ(f->getPixel32(10 * scale - 1, 10 * scale - 1), colour(i));
    }
    reset();
    Animation::resetStatics();
  }
}

TEST_F(SpriteTest, AScaleChangeReloadsTheFramesOfActiveAtlases) {
  set.atlases = {{1, "All", true, {2}}};
  set.resources = {spriteRecord(2, 1, {AnimSpec{}})};
  set.write();
  set.writeFile("assets/graphics/1x/sprite-2-0.png", strip(3, 2, 10, 10));
  set.writeFile("assets/graphics/2x/sprite-2-0.png", strip(3, 2, 20, 20));
  com::tessary::models::GameModel::get();
  // The pointer is used again after the reload, which must refill this same animation and not
  // replace it.
  Animation* a = sprite(2)->animation(0);
  ASSERT_EQ(a->frames[0]->width(), 10);
  Engine::SCALE = 2;
  Engine::IMG_BASE = "2x";
  Data::get().reloadScaledResources();
  EXPECT_TRUE(a->graphicsLoaded);
  EXPECT_EQ(a->frames[0]->width(), 20);
  EXPECT_EQ(a->frames[5]->getPixel32(19, 19), colour(5));
}

// Sets the grid or the count through reflection, after the reader has run, so that loading itself
// has to cope with the value. An across of 0 or -2 still gives all six frames and a count of -3
// gives none, and each case ends up loaded.
TEST_F(SpriteTest, AGridOrCountWrittenByNameCutsNoFrameOutOfBounds) {
  struct Case {
    const char* field;
    int32_t value;
    size_t frames;
  };
  // Must come before setField and callMethod, which find the members by their registered names.
  com::tessary::registerEngineAndBelow();
  for (const Case& c : {Case{"framesAcross", 0, 6}, Case{"framesAcross", -2, 6}, Case{"frameCount", -3, 0}}) {
    set.atlases = {{1, "All", true, {2}}};
    set.resources = {spriteRecord(2, 1, {AnimSpec{}})};
    set.write();
    set.writeFile("assets/graphics/1x/sprite-2-0.png", strip(3, 2, 10, 10));
    GameModel::get();
    Animation* a = sprite(2)->animation(0);
    ASSERT_TRUE(a);
    // The frames already cut from the good grid are dropped first, so that the count checked below
    // comes from the load with the changed value.
    a->unloadGraphics();
    core::setField(*a, c.field, core::Dynamic(c.value));
    core::callMethod(*a, "loadGraphics", {});
    EXPECT_TRUE(a->graphicsLoaded) << c.field << " " << c.value;
    EXPECT_EQ(a->frames.size(), c.frames) << c.field << " " << c.value;
    reset();
    Animation::resetStatics();
  }
}

TEST_F(SpriteTest, MissingStripKeepsPlaceholdersUntilALaterLoad) {
  set.atlases = {{1, "Level", false, {2}}};
  // The animation's id is 4 although it is the only one. The strip's file name ends in that id,
  // not in the position in the list.
  set.resources = {spriteRecord(2, 1, {AnimSpec{.id = 4, .width = 20, .height = 10, .numFrames = 2, .across = 2, .down = 1}})};
  set.write();
  Data::get().loadAtlas(1);
  Animation* a = sprite(2)->animation(4);
  ASSERT_TRUE(a);
  EXPECT_FALSE(a->graphicsLoaded);
  for (const auto& f : a->frames) EXPECT_EQ(f, Animation::UNLOADED);
  // Writing the file changes nothing by itself; the atlas has to be unloaded and loaded again
  // before the strip is looked for once more.
  set.writeFile("assets/graphics/1x/sprite-2-4.png", strip(2, 1, 10, 10));
  Data::get().unloadAtlas(1);
  Data::get().loadAtlas(1);
  EXPECT_TRUE(a->graphicsLoaded);
  EXPECT_EQ(a->frames[1]->getPixel32(5, 5), colour(1));
  // Holds on to the bitmap across the unload, to show that its pixels are disposed even while
  // someone still refers to it, and not merely dropped from the frame list.
  core::Ref<BitmapData> frame = a->frames[1];
  Data::get().unloadAtlas(1);
  EXPECT_FALSE(a->graphicsLoaded);
  EXPECT_EQ(a->frames[1], Animation::UNLOADED);
  EXPECT_TRUE(frame->disposed());
}

TEST_F(SpriteTest, ReaderShapesDurationsAndGrid) {
  // Durations are rounded down to a multiple of ten, towards the lower value also below zero: 47
  // becomes 40, 9 becomes 0 and -5 becomes -10. All four are kept, though the animation has three
  // frames.
  AnimSpec a{.id = 1, .numFrames = 3, .durations = {47, 100, 9, -5}};
  // The same rectangle twice, started at opposite corners, and then a triangle. The hitbox takes
  // its place from the first point listed, not from the smallest corner: both are 20 x 16, but the
  // first lies at (10, 4) and the second at (30, 20).
  a.polygons = {{{10, 4}, {30, 4}, {30, 20}, {10, 20}}, {{30, 20}, {10, 20}, {10, 4}, {30, 4}}, {{0, 0}, {10, 0}, {0, 10}}};
  // A grid of 0 across is read as 1 and reported once. The sensor flag has to reach both kinds of
  // shape: it clears solid on the hitbox and sets isSensor on the fixture.
  AnimSpec sensor{.id = 2, .numFrames = 1, .across = 0, .down = 1, .sensor = true};
  sensor.polygons = {{{0, 0}, {4, 0}, {4, 4}, {0, 4}}};
  set.resources = {spriteRecord(2, 1, {a, sensor})};
  set.write();
  Sprite* s = sprite(2);
  ASSERT_TRUE(s);
  Animation* first = s->animation(1);
  EXPECT_EQ(first->durations->toString(), "[40,100,0,-10]");
  auto* h0 = first->simpleShapes->get(0).as<Hitbox>();
  auto* h1 = first->simpleShapes->get(1).as<Hitbox>();
  ASSERT_TRUE(h0 && h1);
  EXPECT_EQ((std::vector<int32_t>{h0->_width, h0->_height, h0->_x, h0->_y}), (std::vector<int32_t>{20, 16, 10, 4}));
  EXPECT_EQ((std::vector<int32_t>{h1->_width, h1->_height, h1->_x, h1->_y}), (std::vector<int32_t>{20, 16, 30, 20}));
  EXPECT_TRUE(h0->solid);
  EXPECT_EQ(h0->groupID, 5);
  EXPECT_FALSE(first->simpleShapes->exists(2)) << "a triangle makes no rectangle";
  // The triangle is missing only from the simple shapes; the physics shapes keep all three.
  EXPECT_EQ(first->physicsShapes->size(), 3u);
  Animation* second = s->animation(2);
  EXPECT_EQ(second->framesAcross, 1);
  EXPECT_EQ(count("Invalid frame grid: sprite 2 animation 2"), 1);
  EXPECT_FALSE(second->simpleShapes->get(0).as<Hitbox>()->solid);
  auto* fixture = second->physicsShapes->get(0).as<box2D::dynamics::B2FixtureDef>();
  ASSERT_TRUE(fixture);
  EXPECT_TRUE(fixture->isSensor);
  EXPECT_EQ(fixture->groupID, 5);
}

// Frames left without their pixels are reported under the name of the sprite
// they belong to, never under the resource numbered one below it.
TEST_F(SpriteTest, UnreadableFramesNameTheirOwnSprite) {
  // The two ids are adjacent, so a lookup that is off by one would report Villain instead of Hero.
  set.resources = {spriteRecord(101, 1, {AnimSpec{}}, "Villain"), spriteRecord(102, 1, {AnimSpec{}}, "Hero")};
  set.write();
  ASSERT_TRUE(sprite(101));
  Animation* a = sprite(102)->animation(0);
  ASSERT_TRUE(a);
  EXPECT_TRUE(a->checkImageReadable());
  EXPECT_TRUE(traces.empty());
  // A bitmap that exists only on the GPU has no pixels to read back, and one such frame is enough
  // to make the whole check fail.
  a->frames[0] = BitmapData::createGpuOnly(10, 10);
  EXPECT_FALSE(a->checkImageReadable());
  // An animation without a sprite has no name to give, so its report ends after the colon instead
  // of failing on the null owner.
  auto orphan = Animation::create(0, "recyclingDefault", nullptr, nullptr, nullptr, false, false, 1, 1, 0, 0,
                                  nullptr, 1, 1, 1);
  orphan->frames[0] = BitmapData::createGpuOnly(1, 1);
  EXPECT_FALSE(orphan->checkImageReadable());
  EXPECT_EQ(traces, (std::vector<std::string>{"Can't get actor image with disposeImages enabled: Hero",
                                              "Can't get actor image with disposeImages enabled: "}));
}

TEST_F(SpriteTest, SharedClockMovesAtMostOneFramePerStep) {
  // The sprite is built by hand, without a data set, because this test needs only an owner for the
  // animations.
  auto sprite = core::make<Sprite>(2, 99, "Hero", 0, true);
  auto durations = core::make<core::Array>(std::vector<core::Dynamic>{100, 100, 100});
  auto looping = Animation::create(0, "walk", sprite.get(), nullptr, nullptr, true, true, 30, 10, 0, 0, durations, 3, 3, 1);
  auto once = Animation::create(1, "die", sprite.get(), nullptr, nullptr, false, true, 30, 10, 0, 0, durations, 3, 3, 1);
  auto none = Animation::create(2, "x", nullptr, nullptr, nullptr, true, true, 30, 10, 0, 0, durations, 3, 3, 1);
  // Only the first of the three joins the shared clock. The second does not loop and the third has
  // no sprite, which also leaves it with a single frame where three were asked for.
  ASSERT_EQ(Animation::allAnimations->size(), 1u);
  EXPECT_EQ(none->frames.size(), 1u);
  EXPECT_EQ(looping->durations.get(), durations.get()) << "durations stay shared";
  // 250 ms would cover two frames of 100 ms, but an update moves on by one at most and keeps the
  // rest: 250 - 100 = 150 stays on the timer.
  Animation::updateAll(250);
  EXPECT_EQ(looping->sharedFrameIndex, 1);
  EXPECT_DOUBLE_EQ(looping->sharedTimer, 150);
  looping->sharedTimer = 0;
  Animation::updateAll(100);
  EXPECT_EQ(looping->sharedFrameIndex, 1) << "exactly the duration does not advance";
  // The timer stood at exactly 100; with 10 more it exceeds the duration, the frame advances and
  // 10 is left over. The next 200 make 210, enough to leave the last frame.
  Animation::updateAll(10);
  EXPECT_EQ(looping->sharedFrameIndex, 2);
  Animation::updateAll(200);
  EXPECT_EQ(looping->sharedFrameIndex, 0) << "a loop wraps";
  // Updated directly, as it is not on the shared clock. The first update reaches frame 1 with 50
  // ms left and the second reaches frame 2; the other three must not move it past the end.
  for (int i = 0; i < 5; ++i) once->update(150);
  EXPECT_EQ(once->sharedFrameIndex, 2) << "a single run stops at its last frame";
}

}  // namespace
