// The tileset, background and sprite readers over records written with the
// data tools' writer, which reader accepts which record type, and the readers
// made by name.

#include <gtest/gtest.h>

#include "Files.h"
#include "RoundTrip.h"
#include "box2D/collision/shapes/B2CircleShape.h"
#include "box2D/collision/shapes/B2PolygonShape.h"
#include "box2D/dynamics/B2FixtureDef.h"
#include "core/Reflect.h"
#include "core/Trace.h"
#include "engine/Engine.h"
#include "engine/registerClasses.h"
#include "io/ActorTypeReader.h"
#include "io/BackgroundReader.h"
#include "io/FontReader.h"
#include "io/SoundReader.h"
#include "io/SpriteReader.h"
#include "io/TilesetReader.h"
#include "io/zrf/ZrfBackground.h"
#include "io/zrf/actortype/ZrfAnimShape.h"
#include "io/zrf/actortype/ZrfAnimation.h"
#include "io/zrf/actortype/ZrfSprite.h"
#include "io/zrf/shape/ZrfCircle.h"
#include "io/zrf/shape/ZrfPoint.h"
#include "io/zrf/shape/ZrfPolygon.h"
#include "io/zrf/scene/ZrfTile.h"
#include "io/zrf/scene/ZrfTileset.h"
#include "models/background/ImageBackground.h"
#include "models/actor/Animation.h"
#include "models/actor/Sprite.h"
#include "models/background/ScrollingBackground.h"
#include "models/scene/Tile.h"
#include "models/scene/Tileset.h"
#include "zrf/io/ZrfIntList.h"
#include "zrf/io/ZrfList.h"
#include "zrfwriter/ZrfWriter.h"

using namespace com::tessary::io::zrf;
using com::tessary::io::AbstractReader;
using com::tessary::models::background::ImageBackground;
using com::tessary::models::background::ScrollingBackground;
using com::tessary::models::scene::Tileset;
using zrf::io::ZrfWriter;

namespace {

using iotest::roundTrip;

// The first six names stand in the same order as the readers, so a reader must accept a name
// exactly when the two indexes are equal. The seventh, ZrfCustomBlock, has no reader at its index
// and must be refused by all six. A new reader has to go in at the place of its type name.
TEST(ResourceReaders, EachAcceptsOnlyItsOwnTypeName) {
  const char* names[] = {"ZrfBackground", "ZrfMusic", "ZrfTileset", "ZrfActorType", "ZrfSprite", "ZrfFont", "ZrfCustomBlock"};
  core::Ref<AbstractReader> readers[] = {
      core::make<com::tessary::io::BackgroundReader>(), core::make<com::tessary::io::SoundReader>(),
      core::make<com::tessary::io::TilesetReader>(),    core::make<com::tessary::io::ActorTypeReader>(),
      core::make<com::tessary::io::SpriteReader>(),     core::make<com::tessary::io::FontReader>()};
  for (size_t r = 0; r < std::size(readers); ++r)
    for (size_t n = 0; n < std::size(names); ++n) EXPECT_EQ(readers[r]->accepts(names[n]), r == n) << r << " " << names[n];
}

// A sprite of one 20 x 10 animation with a rectangle over the whole frame
// (shape 0) and a circle of radius 8 at (4, 0) (shape 1).
core::Ref<actortype::ZrfSprite> spriteWithShapes() {
  return roundTrip<actortype::ZrfSprite>([](actortype::ZrfSprite& s, ZrfWriter& w) {
    // The shapes are records of their own, which the animation's shape entries below refer to
    // through setShape.
    auto rect = core::make<shape::ZrfPolygon>(w);
    rect->allocateNew();
    auto& points = rect->createPoints(4);
    // The corners are listed in the winding that the conversion keeps, so vertex 2 of the finished
    // polygon is still the corner (20, 10).
    for (auto [x, y] : {std::pair{0, 0}, {20, 0}, {20, 10}, {0, 10}}) {
      auto& p = points.getNext<shape::ZrfPoint>();
      p.setX(x);
      p.setY(y);
    }
    auto circle = core::make<shape::ZrfCircle>(w);
    circle->allocateNew();
    circle->setRadius(8);
    // The position is a point stored inside the circle, so it is set through its getter without
    // being created first.
    circle->getPosition().setX(4);
    s.setId(12);
    s.setName("Hero");
    auto& anim = s.createAnimations(1).getNext<actortype::ZrfAnimation>();
    anim.setWidth(20);
    anim.setHeight(10);
    anim.setNumFrames(1);
    anim.setAcross(1);
    anim.setDown(1);
    auto& shapes = anim.createShapes(2);
    // Identifiers follow the order of the loop: 0 for the rectangle and 1 for the circle. The
    // reader test looks the finished shapes up under these numbers.
    int32_t id = 0;
    for (core::Dynamic value : {core::Dynamic(rect), core::Dynamic(circle)}) {
      auto& shape = shapes.getNext<actortype::ZrfAnimShape>();
      shape.setId(id++);
      shape.setShape(value);
    }
  });
}

// Every reader is made by name without arguments, as the data loader's list
// of readers is; the sprite reader's shapes come out in physics units of the
// engine's scale at the time of reading.
TEST(ResourceReaders, MadeByNameWithoutArguments) {
  // Creation by name works only for registered classes, so this comes before the first
  // createInstance.
  com::tessary::registerEngineAndBelow();
  for (const char* name : {"BackgroundReader", "SoundReader", "TilesetReader", "ActorTypeReader",
                           "SpriteReader", "FontReader"}) {
    auto reader = core::createInstance(std::string("com.tessary.io.") + name);
    EXPECT_TRUE(dynamic_cast<AbstractReader*>(reader.get())) << name;
  }
  auto reader = core::cast<AbstractReader>(core::createInstance("com.tessary.io.SpriteReader"));
  ASSERT_TRUE(reader);
  auto record = spriteWithShapes();
  // The same reader reads the same record at both scales. If the reader had kept the scale from
  // when it was made, or the shapes from the first pass, the second pass would still find the
  // corner at 1 instead of 10 / 20 = 0.5.
  for (double scale : {10.0, 20.0}) {
    SCOPED_TRACE(scale);
    com::tessary::Engine::physicsScale = scale;
    auto sprite = core::cast<com::tessary::models::actor::Sprite>(reader->read(*record));
    ASSERT_TRUE(sprite);
    auto* anim = sprite->animation(0);
    ASSERT_TRUE(anim);
    // Each entry is a fixture definition that owns the shape, so the geometry is reached one level
    // further down. The keys are the shape identifiers from the record.
    auto* rect = anim->physicsShapes->get(0).as<box2D::dynamics::B2FixtureDef>();
    auto* circle = anim->physicsShapes->get(1).as<box2D::dynamics::B2FixtureDef>();
    ASSERT_TRUE(rect && circle);
    auto* polygon = dynamic_cast<box2D::collision::shapes::B2PolygonShape*>(rect->shape.get());
    ASSERT_TRUE(polygon);
    ASSERT_EQ(polygon->getVertexCount(), 4);
    // The frame-sized rectangle spans 20 by 10 pixels about the frame centre.
    EXPECT_DOUBLE_EQ(polygon->getVertices()[2].x, 10 / scale);
    EXPECT_DOUBLE_EQ(polygon->getVertices()[2].y, 5 / scale);
    EXPECT_DOUBLE_EQ(polygon->getVertices()[0].x, -10 / scale);
    auto* round = dynamic_cast<box2D::collision::shapes::B2CircleShape*>(circle->shape.get());
    ASSERT_TRUE(round);
    EXPECT_DOUBLE_EQ(round->getRadius(), 8 / scale);
    // The circle's box starts at 4 and its radius is 8, so its centre is at 12 pixels, 2 to the
    // right of the middle of the 20 pixel frame.
    EXPECT_DOUBLE_EQ(round->getLocalPosition().x, 2 / scale);
  }
  // The scale is a static shared by the whole program, so it is put back to 10 for the tests that
  // run after this one.
  com::tessary::Engine::physicsScale = 10;
}

// Tiles are stored at the index of their identifier, not in the order of the list, and identifiers
// that can't serve as an index are dropped. The list covers a gap, a number that is too large and
// a negative one.
TEST(TilesetReader, TilesAtTheirIdentifiersWithStepDurations) {
  std::vector<std::string> traces;
  core::setTraceSink([&](const std::string& t, const core::TracePos&) { traces.push_back(t); });
  auto record = roundTrip<scene::ZrfTileset>([](scene::ZrfTileset& t, ZrfWriter&) {
    t.setId(9);
    t.setName("Sand");
    t.setAcross(4);
    t.setTileWidth(32);
    auto& tiles = t.createTiles(5);
    // Of these, 0, 2 and 5 are kept. 40000 is dropped with a trace and -1 without one, as the
    // single expected trace shows.
    const int ids[] = {0, 2, 5, 40000, -1};
    for (int id : ids) {
      auto& tile = tiles.getNext<scene::ZrfTile>();
      tile.setId(id);
      tile.setAutotile(-1);
      tile.setCollision(id == 2 ? 7 : -1);
      // Tile 5 alone gets durations and a merge list; the others are written without either, so
      // the reader also meets tiles that lack them.
      if (id == 5) {
        auto& d = tile.createDurations(3);
        for (int v : {95, 100, 5}) d.writeInt(v);
        tile.createAutotileMerge(1).writeInt(3);
      }
    }
  });
  auto tileset = core::cast<Tileset>(com::tessary::io::TilesetReader().read(*record));
  // Comes before the first assertion that can end the test, since the sink refers to a vector that
  // ends with it.
  core::setTraceSink({});
  ASSERT_TRUE(tileset);
  EXPECT_EQ(tileset->sID, "9,Sand");
  EXPECT_EQ(tileset->tileWidth, 32);
  // The highest identifier kept is 5, so there are six places, and those without a tile, 1, 3 and
  // 4, are null.
  ASSERT_EQ(tileset->tiles.size(), 6u);
  for (size_t i : {1u, 3u, 4u}) EXPECT_FALSE(tileset->tiles[i]) << i;
  EXPECT_EQ(tileset->tiles[2]->collisionID, 7);
  // Durations are rounded down to whole steps of ten: 95 becomes 90, 100 stays, and 5 becomes 0.
  EXPECT_EQ(tileset->tiles[5]->durations, (std::vector<int32_t>{90, 100, 0}));
  EXPECT_EQ(tileset->tiles[5]->parent, tileset.get());
  EXPECT_FALSE(tileset->tiles[5]->autotileFormat);
  // A tile without an autotile format keeps no merge set.
  EXPECT_FALSE(tileset->tiles[5]->autotileMergeSet);
  EXPECT_FALSE(tileset->tiles[0]->autotileMergeSet);
  EXPECT_FALSE(tileset->graphicsLoaded);
  EXPECT_EQ(traces, (std::vector<std::string>{"Tileset 9: tile ID out of range: 40000"}));
}

// A velocity other than 0 on either axis is enough to make a scrolling background. The frame count
// in the record only tells whether there are frames at all: with 0 the three durations are
// ignored, while 1 and 2 both give three, the length of the list.
TEST(BackgroundReader, VelocityChoosesTheKindAndFramesFollowTheList) {
  struct Case {
    double xv, yv;
    int32_t numFrames;
    bool scrolling;
    size_t frames;
  };
  // The second and third cases each move along one axis only, so a reader that tested a single
  // velocity would fail one of them.
  for (const Case& c : {Case{0, 0, 0, false, 0}, Case{0, 0.5, 2, true, 3}, Case{1, 0, 1, true, 3}}) {
    auto record = roundTrip<ZrfBackground>([&](ZrfBackground& b, ZrfWriter&) {
      b.setId(4);
      b.setName("Sky");
      b.setXVelocity(c.xv);
      b.setYVelocity(c.yv);
      b.setXParallaxFactor(0.25);
      b.setNumFrames(c.numFrames);
      b.setRepeats(true);
      auto& d = b.createDurations(3);
      for (int v : {100, 200, 300}) d.writeInt(v);
    });
    auto resource = com::tessary::io::BackgroundReader().read(*record);
    // Has to succeed in every case, since the scrolling kind is an image background too; the cast
    // after it tells the two apart.
    auto* image = dynamic_cast<ImageBackground*>(resource.get());
    ASSERT_TRUE(image);
    auto* scrolling = dynamic_cast<ScrollingBackground*>(resource.get());
    EXPECT_EQ(scrolling != nullptr, c.scrolling);
    if (scrolling) {
      EXPECT_DOUBLE_EQ(scrolling->yVelocity, c.yv);
    }
    EXPECT_EQ(image->durations.size(), c.frames);
    EXPECT_DOUBLE_EQ(image->parallaxX, 0.25);
    EXPECT_TRUE(image->repeats);
  }
}

}  // namespace
