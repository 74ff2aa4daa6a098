// Scene loading from the record file and the tile file: placements, joints,
// regions, terrain, layers, backgrounds and atlases; the tile runs with their
// autotile indexes, collision cells and animated tiles; short and damaged
// tile files.
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

#include "SceneFixture.h"
#include "behavior/BehaviorInstance.h"
#include "box2D/collision/shapes/B2CircleShape.h"
#include "box2D/dynamics/joints/B2LineJointDef.h"
#include "box2D/dynamics/joints/B2RevoluteJointDef.h"
#include "io/zrf/actortype/ZrfActorType.h"
#include "io/zrf/scene/ZrfActorInstance.h"
#include "io/zrf/scene/ZrfScene.h"
#include "io/zrf/scene/layers/ZrfColorBackground.h"
#include "io/zrf/scene/layers/ZrfGradientBackground.h"
#include "io/zrf/scene/layers/ZrfImageBackground.h"
#include "io/zrf/scene/layers/ZrfInteractiveLayer.h"
#include "io/zrf/scene/physics/ZrfHingeJoint.h"
#include "io/zrf/scene/physics/ZrfRegion.h"
#include "io/zrf/scene/physics/ZrfSlidingJoint.h"
#include "io/zrf/scene/physics/ZrfTerrainRegion.h"
#include "io/zrf/shape/ZrfCircle.h"
#include "io/zrf/shape/ZrfPoint.h"
#include "io/zrf/shape/ZrfWireframe.h"
#include "models/background/ColorBackground.h"
#include "models/background/GradientBackground.h"
#include "models/collision/Grid.h"
#include "models/scene/ActorInstance.h"
#include "models/scene/Layer.h"
#include "models/scene/RegionDef.h"
#include "models/scene/TerrainDef.h"
#include "models/scene/Tile.h"
#include "models/scene/Wireframe.h"
#include "models/scene/layers/BackgroundLayer.h"
#include "scn/ScnFile.h"
#include "zrf/io/ZrfDynamicList.h"

namespace {

namespace rz = com::tessary::io::zrf;
using com::tessary::models::GameModel;
using com::tessary::models::Scene;
using com::tessary::models::scene::ActorInstance;
using com::tessary::models::scene::Layer;
using com::tessary::models::scene::Tile;
using com::tessary::models::scene::TileLayer;
using scenetest::Writer;
using Block = tools::content::ScnFile::Block;
using Run = tools::content::ScnFile::Run;

// The record and tile files are named after this ID. Some tests spell out the 4 in expected
// messages and paths, so change them together.
constexpr int32_t kScene = 4;

// The returned function runs only when the data set is written, so it captures its arguments by
// value. The type has no sprite and no event snippet, both marked by -1.
std::function<core::Dynamic(Writer&)> actorType(int32_t id, int32_t group) {
  return [=](Writer& w) {
    auto r = core::make<rz::actortype::ZrfActorType>(w);
    r->allocateNew();
    r->setId(id);
    r->setName("Type " + std::to_string(id));
    r->setSprite(-1);
    r->setGroupID(group);
    r->setEventSnippetID(-1);
    return core::Dynamic(r);
  };
}

// Opacity is a percentage, so 100 is fully opaque. The order is kept apart from the ID because
// layers are looked up by ID.
core::Dynamic interactiveLayer(Writer& w, int32_t id, const std::string& name, int32_t order) {
  auto l = core::make<rz::scene::layers::ZrfInteractiveLayer>(w);
  l->allocateNew();
  l->setId(id);
  l->setName(name);
  l->setOrder(order);
  l->setOpacity(100);
  l->setBlendmode("normal");
  l->setScrollFactorX(1);
  l->setScrollFactorY(1);
  return core::Dynamic(l);
}

// A scene of 10 × 4 cells of 16 pixels with the given layers, and a tileset
// 200 of seven tiles: 0 solid, 1 free, 2 animated.
class SceneLoadTest : public scenetest::SceneTest {
 protected:
  // The base set-up comes first, since it resets the model and engine statics. The data set is
  // only described here; load() writes it.
  void SetUp() override {
    SceneTest::SetUp();
    set.scenes = {{kScene, "Level"}};
    // Each entry is a tile's ID followed by its collision shape, where -1 means none. Tile 2 is
    // animated because it has two frame durations, while the others keep the single default one.
    set.resources.push_back(scenetest::tilesetRecord(
        200, 0, 16, 16, 7, 1,
        {{0, 0}, {1, -1}, {2, -1, 0, {100, 100}}, {3}, {4}, {5}, {6}}));
    set.resources.push_back(actorType(30, 3));
  }
  // Queues the record of the scene: 160 / 16 gives 10 columns and 64 / 16 gives 4 rows. The
  // callback runs last, so it may override what is set here, as the placement test does with the
  // event snippet. Depth must be above 0 for the tile file to be read, and the tests that read
  // tiles set it to the number of blocks.
  void writeScene(std::function<void(rz::scene::ZrfScene&, Writer&)> extra, int32_t depth = 0) {
    set.sceneRecords.push_back({kScene, [=](rz::scene::ZrfScene& s, Writer& w) {
                                  s.setWidth(160);
                                  s.setHeight(64);
                                  s.setTileWidth(16);
                                  s.setTileHeight(16);
                                  s.setDepth(depth);
                                  s.setEventSnippetID(-1);
                                  if (extra) extra(s, w);
                                }});
  }
  // Encodes the blocks into the tile file of the scene. A cut drops that many bytes from the end
  // to make a short file; it must not exceed the encoded size, or the subtraction wraps around.
  void writeTiles(const std::vector<Block>& blocks, size_t cut = 0) {
    auto bytes = tools::content::ScnFile::encode(blocks);
    bytes.resize(bytes.size() - cut);
    set.writeFile("assets/data/scene-" + std::to_string(kScene) + ".scn", bytes);
  }
  // Writes the data set and loads the scene.
  Scene& load() {
    // The files must exist before the model reads them, so the set is written first. The scene
    // list is loaded only if the model has none yet. The returned scene belongs to the model, so
    // the reference must not be used after GameModel::resetStatics().
    set.write();
    GameModel& model = GameModel::get();
    if (!model.scenes) model.loadScenes();
    Scene* s = model.scenes->get(kScene).as<Scene>();
    s->load();
    return *s;
  }
  // Gives null when there is no such layer, when the entry is another kind of layer such as a
  // background, and when the layer has no tiles.
  static TileLayer* tiles(Scene& s, int32_t layerID) {
    auto* layer = s.layers->get(layerID).as<Layer>();
    return layer ? layer->tiles.get() : nullptr;
  }
  // Makes a callback for writeScene that adds one interactive layer per ID, ordered by its place
  // in the list: {0, 5} gives L0 with order 0 and L5 with order 1. The IDs are copied because the
  // callback runs later.
  static std::function<void(rz::scene::ZrfScene&, Writer&)> layers(std::vector<int32_t> ids) {
    return [ids](rz::scene::ZrfScene& s, Writer& w) {
      auto& list = s.createLayers(static_cast<int32_t>(ids.size()));
      for (size_t i = 0; i < ids.size(); ++i)
        list.writeObject(interactiveLayer(w, ids[i], "L" + std::to_string(ids[i]), static_cast<int32_t>(i)));
    };
  }
};

TEST_F(SceneLoadTest, TileRunsFillCellsInRowOrderWithDecodedIndexesCollisionAndAnimatedTiles) {
  // A run holds the raw autotile value, the tileset, the tile and the number of cells. A negative
  // autotile value n decodes to -n - 1, so -5 gives 4 and -129 gives 128, while 0 stays 0.
  writeScene(layers({0, 5}), 2);
  writeTiles({{0, 0, {{-5, 200, 0, 12}, {-129, 200, 1, 3}, {0, 200, 7, 2}, {17, 200, 2, 0}, {0, 200, 2, 50}}},
              {5, 0, {}}});
  Scene& s = load();
  TileLayer* t = tiles(s, 0);
  ASSERT_NE(t, nullptr);
  struct Cell {
    int row, col;
    int tile;  // -1: empty
    int autotile;
    bool solid;
  };
  // The cells sit at the ends of the runs. Twelve cells fill row 0 and two of row 1, and three
  // more reach column 4. The tileset has no tile 7, so columns 5 and 6 stay empty but are still
  // counted. The run of length 0 takes no cell, and the last run begins at column 7.
  for (const Cell& c : std::vector<Cell>{{0, 0, 0, 4, true},
                                         {0, 9, 0, 4, true},
                                         {1, 1, 0, 4, true},
                                         {1, 2, 1, 128, false},
                                         {1, 4, 1, 128, false},
                                         {1, 5, -1, 0, false},
                                         {1, 6, -1, 0, false},
                                         {1, 7, 2, 0, false},
                                         {3, 9, 2, 0, false}}) {
    SCOPED_TRACE(testing::Message() << "row " << c.row << " col " << c.col);
    Tile* tile = t->getTileAt(c.row, c.col);
    EXPECT_EQ(tile ? tile->tileID : -1, c.tile);
    EXPECT_EQ(t->getAutotileAt(c.row, c.col), c.autotile);
    // The collision grid takes the column first, whereas the tile layer takes the row first.
    EXPECT_EQ(t->grid->getTile(c.col, c.row), c.solid);
  }
  // The animated tile fills 23 cells and is listed once; the overlong run
  // stops at the grid's end.
  ASSERT_EQ(s.animatedTiles->size(), 1u);
  // Cells share the tile object of their tileset, so the pointers themselves can be compared.
  EXPECT_EQ(s.animatedTiles->get(0).as<Tile>(), t->getTileAt(3, 9));
  EXPECT_EQ(t->numRows, 4);
  // A block of only its header gives an empty layer that has its grid.
  TileLayer* empty = tiles(s, 5);
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(empty->getTileAt(0, 0), nullptr);
  ASSERT_NE(empty->grid, nullptr);
  EXPECT_FALSE(empty->grid->getTile(0, 0));
}

TEST_F(SceneLoadTest, DepthAndRepeatedBlocks) {
  struct Case {
    const char* name;
    int32_t depth;
    std::vector<Block> blocks;
    int tileAt00;  // tile ID in layer 0 at (0, 0), -1 none
  };
  for (const Case& c : std::vector<Case>{
           {"depth 0 reads nothing", 0, {{0, 0, {{0, 200, 3, 1}}}}, -1},
           {"the second block of one ID wins", 2, {{0, 0, {{0, 200, 3, 1}}}, {0, 0, {{0, 200, 4, 1}}}}, 4},
       }) {
    SCOPED_TRACE(c.name);
    // writeScene appends, so without this the second case would have two records for the same
    // scene.
    set.sceneRecords.clear();
    writeScene(layers({0}), c.depth);
    writeTiles(c.blocks);
    Scene& s = load();
    // The layer comes from the scene record, so it is there even when no tiles are read at depth
    // 0.
    Tile* tile = tiles(s, 0)->getTileAt(0, 0);
    EXPECT_EQ(tile ? tile->tileID : -1, c.tileAt00);
    // Drops the loaded model and resources so that the next case reads its own files. The scene
    // reference is not to be used past this point.
    GameModel::resetStatics();
    com::tessary::Data::resetStatics();
  }
}

TEST_F(SceneLoadTest, AShortTileFileKeepsItsFirstBlockAndTheLayers) {
  writeScene(layers({0, 1}), 2);
  // The second block loses its last run's last byte.
  writeTiles({{0, 0, {{0, 200, 0, 3}}}, {1, 0, {{0, 200, 1, 2}, {0, 200, 1, 2}}}}, 1);
  // The whole file has 48 bytes and the cut leaves 47, so the last run, which starts at byte 40,
  // has only 7 of its 8 bytes.
  Scene& s = load();
  ASSERT_NE(tiles(s, 0), nullptr);
  EXPECT_EQ(tiles(s, 0)->getTileAt(0, 2)->tileID, 0);
  // 8 length bytes, 16 of block one, 8 header and 8 of the first run.
  EXPECT_EQ(count("Tile file of scene 4 ends early at byte 40"), 1);
  ASSERT_NE(tiles(s, 1), nullptr);
  // The complete run ahead of the damage is kept and fills columns 0 and 1. The broken run would
  // have started at column 2, which stays empty.
  EXPECT_EQ(tiles(s, 1)->getTileAt(0, 1)->tileID, 1);
  EXPECT_EQ(tiles(s, 1)->getTileAt(0, 2), nullptr);
  EXPECT_EQ(s.layers->size(), 2u);
}

TEST_F(SceneLoadTest, ARefusedGridLeavesEveryTileLayerEmptyWithoutAGrid) {
  // The record is written out here because writeScene fixes the tile width at 16. A width of 0
  // gives no column count, so the grid has to be refused.
  set.sceneRecords.push_back({kScene, [](rz::scene::ZrfScene& s, Writer& w) {
                                s.setWidth(160);
                                s.setHeight(64);
                                s.setTileWidth(0);
                                s.setTileHeight(16);
                                s.setDepth(1);
                                // layers() only returns the callback, so it is called at once with
                                // this scene and writer.
                                layers({0})(s, w);
                              }});
  writeTiles({{0, 0, {{0, 200, 0, 3}}}});
  Scene& s = load();
  EXPECT_EQ(count("Scene 4: tile grid refused"), 1);
  // Loading carries on after the refusal: the layer still has a tile layer, but one of no rows or
  // columns and with a null grid, which callers must check for.
  TileLayer* t = tiles(s, 0);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->numCols, 0);
  EXPECT_EQ(t->numRows, 0);
  EXPECT_EQ(t->grid, nullptr);
}

TEST_F(SceneLoadTest, PlacementsJointsAndBehaviours) {
  writeScene([](rz::scene::ZrfScene& s, Writer& w) {
    s.setEventSnippetID(7);
    auto& actors = s.createActorInstances(3);
    // Each call fills the next of the three records reserved above. The group and angle are the
    // same for all, to be compared with what the loader keeps.
    const auto place = [&](int32_t aid, int32_t type, double sx, double sy, int32_t group) {
      auto& a = actors.getNext<rz::scene::ZrfActorInstance>();
      a.setAid(aid);
      a.setId(type);
      a.setScaleX(sx);
      a.setScaleY(sy);
      a.setGroupID(group);
      a.setAngle(-30.7);
      a.setX(5);
      a.setY(6);
    };
    // An X scale of 0 makes the loader use 1 for both axes, so the Y scale of 2 is dropped as
    // well. The third placement, with no zero, keeps 2 and 3.
    place(1, 30, 0, 2, 5);
    place(2, 99, 1, 1, 5);  // no such type
    place(3, 30, 2, 3, 5);
    auto& joints = s.createJoints(2);
    auto hinge = core::make<rz::scene::physics::ZrfHingeJoint>(w);
    hinge->allocateNew();
    hinge->setId(8);
    // Joints name their actors by placement ID, not by type, so this one links the first and third
    // placements.
    hinge->setActor1(1);
    hinge->setActor2(3);
    hinge->setSpeed(2);
    joints.writeObject(core::Dynamic(hinge));
    auto slide = core::make<rz::scene::physics::ZrfSlidingJoint>(w);
    slide->allocateNew();
    slide->setId(9);
    slide->setLower(-50);
    slide->setUpper(50);
    slide->setX(0);
    slide->setY(3);
    joints.writeObject(core::Dynamic(slide));
  });
  Scene& s = load();
  // The placement of the unknown type 99 is left out and loading goes on with the other two.
  ASSERT_EQ(s.actors->size(), 2u);
  auto* one = s.actors->get(1).as<ActorInstance>();
  auto* three = s.actors->get(3).as<ActorInstance>();
  ASSERT_TRUE(one && three);
  EXPECT_EQ(one->scaleX, 1.0);
  EXPECT_EQ(one->scaleY, 1.0);
  EXPECT_EQ(three->scaleX, 2.0);
  EXPECT_EQ(three->scaleY, 3.0);
  EXPECT_EQ(one->groupID, 3);  // the type's group
  // The fraction is cut off towards zero: -30.7 becomes -30, where rounding down would give -31.
  EXPECT_EQ(one->angle, -30);
  // A placement with no behaviours of its own has null here rather than an empty map, so readers
  // have to test for it.
  EXPECT_EQ(one->behaviorValues, nullptr);
  // The scene's event snippet becomes a behaviour without values, stored under its ID as text.
  auto* event = s.behaviorValues->get("7").as<com::tessary::behavior::BehaviorInstance>();
  ASSERT_NE(event, nullptr);
  EXPECT_EQ(event->behaviorID, 7);
  EXPECT_EQ(event->values->size(), 0u);
  auto* h = s.joints->get(8).as<box2D::dynamics::joints::B2RevoluteJointDef>();
  auto* l = s.joints->get(9).as<box2D::dynamics::joints::B2LineJointDef>();
  ASSERT_TRUE(h && l);
  EXPECT_EQ(h->actor1, 1);
  EXPECT_EQ(h->actor2, 3);
  EXPECT_EQ(h->motorSpeed, 2);  // stored as read; the engine turns it
  // The limits and the axis also stay as read: not scaled to physics units, and the axis length of
  // 3 is not normalised.
  EXPECT_EQ(l->lowerTranslation, -50);
  EXPECT_EQ(l->upperTranslation, 50);
  EXPECT_EQ(l->localAxisA.y, 3);
}

// Writes two regions, one terrain region and one outline. It takes the parameters of a writeScene
// callback, so it is passed directly.
void regionsAndTerrain(rz::scene::ZrfScene& s, Writer& w) {
  const auto circle = [&](double radius) {
    auto c = core::make<rz::shape::ZrfCircle>(w);
    c->allocateNew();
    c->setRadius(radius);
    return core::Dynamic(c);
  };
  auto& regions = s.createRegions(2);
  auto& r = regions.getNext<rz::scene::physics::ZrfRegion>();
  r.setId(1);
  r.setName("Door");
  r.setX(100);
  r.setY(50);
  r.setShape(circle(16));
  // A point is no usable shape for a region. The loader must skip the shape with a trace and still
  // keep the region.
  auto& odd = regions.getNext<rz::scene::physics::ZrfRegion>();
  odd.setId(2);
  auto point = core::make<rz::shape::ZrfPoint>(w);
  point->allocateNew();
  odd.setShape(core::Dynamic(point));
  auto& t = s.createTerrainRegions(1).getNext<rz::scene::physics::ZrfTerrainRegion>();
  t.setId(4);
  t.setX(100);
  t.setY(50);
  t.setGroupID(1);
  t.setShape(circle(8));
  auto& wire = s.createTerrain(1).getNext<rz::shape::ZrfWireframe>();
  wire.getPosition().setX(3);
  wire.getPosition().setY(4);
  auto& points = wire.createPoints(3);
  // A right triangle whose bounds are 32 × 16 pixels, from which the expected outline size
  // follows.
  for (auto [x, y] : std::vector<std::pair<double, double>>{{0, 0}, {32, 0}, {32, 16}}) {
    auto& p = points.getNext<rz::shape::ZrfPoint>();
    p.setX(x);
    p.setY(y);
  }
}

TEST_F(SceneLoadTest, RegionsTerrainAndOutlinesWithAndWithoutPhysics) {
  writeScene(regionsAndTerrain);
  for (bool noPhysics : {false, true}) {
    SCOPED_TRACE(noPhysics ? "no physics" : "physics");
    // Set before load() because the loader picks the form of shapes and outlines while it reads.
    // The fixture sets it back to false after the test.
    com::tessary::Engine::NO_PHYSICS = noPhysics;
    Scene& s = load();
    auto* region = s.regions->get(1).as<com::tessary::models::scene::RegionDef>();
    ASSERT_NE(region, nullptr);
    EXPECT_EQ(region->x, 100);
    EXPECT_EQ(region->y, 50);
    auto* terrain = s.terrainRegions->get(4).as<com::tessary::models::scene::TerrainDef>();
    ASSERT_NE(terrain, nullptr);
    // Terrain positions are turned into physics units on loading, 100 and 50 giving 10 and 5,
    // while the region above keeps its pixels.
    EXPECT_EQ(terrain->x, 10);
    EXPECT_EQ(terrain->y, 5);
    ASSERT_EQ(terrain->shapes.size(), 1u);  // terrain has shapes either way
    auto* odd = s.regions->get(2).as<com::tessary::models::scene::RegionDef>();
    ASSERT_NE(odd, nullptr);
    EXPECT_TRUE(odd->shapes.empty());
    EXPECT_EQ(count("Invalid shape skipped: ZrfPoint"), 1);
    if (noPhysics) {
      EXPECT_TRUE(region->shapes.empty());
      // Without physics a region keeps only a bounding box in pixels: a circle of radius 16 gives
      // 32 × 32. Outlines are not loaded at all.
      ASSERT_TRUE(region->simpleBounds.has_value());
      EXPECT_EQ(region->simpleBounds->width, 32);
      EXPECT_EQ(region->simpleBounds->height, 32);
      EXPECT_EQ(s.wireframes->size(), 0u);
    } else {
      ASSERT_EQ(region->shapes.size(), 1u);
      // 16 pixels are 1.6 physics units. The cast is to a reference, so a shape of another kind
      // throws and fails the test.
      EXPECT_DOUBLE_EQ(dynamic_cast<box2D::collision::shapes::B2CircleShape&>(*region->shapes[0]).m_radius, 1.6);
      ASSERT_EQ(s.wireframes->size(), 1u);
      auto* wire = s.wireframes->get(0).as<com::tessary::models::scene::Wireframe>();
      // The outline's position stays in pixels, unlike its size below.
      EXPECT_EQ(wire->x, 3);
      EXPECT_EQ(wire->y, 4);
      // The outline's size as the shape reader measures it, in physics units.
      EXPECT_DOUBLE_EQ(wire->width, 3.2);
      EXPECT_DOUBLE_EQ(wire->height, 1.6);
      EXPECT_FALSE(wire->shape.isNull());
    }
    // The trace is expected once per pass, so the lines of this pass are cleared along with the
    // loaded model and data.
    traces.clear();
    GameModel::resetStatics();
    com::tessary::Data::resetStatics();
  }
}

TEST_F(SceneLoadTest, LayersBackgroundsAndAtlases) {
  set.atlases = {{0, "All", true, {}}, {6, "Level", false, {}}};
  writeScene([](rz::scene::ZrfScene& s, Writer& w) {
    // Two of the four entries are colour records. These set the scene's single background and do
    // not become layers, so only the ground and the hills are looked up by ID.
    auto& list = s.createLayers(4);
    auto color = core::make<rz::scene::layers::ZrfColorBackground>(w);
    color->allocateNew();
    color->setColor(0x112233);
    list.writeObject(core::Dynamic(color));
    list.writeObject(interactiveLayer(w, 2, "ground", 0));
    auto image = core::make<rz::scene::layers::ZrfImageBackground>(w);
    image->allocateNew();
    image->setId(11);
    image->setName("hills");
    image->setOrder(1);
    image->setOpacity(50);
    image->setBlendmode("normal");
    image->setResourceID(301);
    list.writeObject(core::Dynamic(image));
    auto gradient = core::make<rz::scene::layers::ZrfGradientBackground>(w);
    gradient->allocateNew();
    gradient->setColor1(0x3B1F5C);
    gradient->setColor2(0xF08A5D);
    list.writeObject(core::Dynamic(gradient));
    auto& atlases = s.createAtlasMembers(3);
    for (int32_t id : {0, 6, 77}) atlases.writeInt(id);
  });
  Scene& s = load();
  // The later colour record is the scene's background.
  auto* gradient = dynamic_cast<com::tessary::models::background::GradientBackground*>(s.colorBackground.get());
  ASSERT_NE(gradient, nullptr);
  auto* ground = s.layers->get(2).as<Layer>();
  ASSERT_NE(ground, nullptr);
  EXPECT_EQ(ground->layerName, "ground");
  EXPECT_EQ(ground->tiles->numCols, 10);  // no tile file: an empty grid of the scene's size
  EXPECT_EQ(ground->tiles->name(), "ground");
  auto* hills = s.layers->get(11).as<com::tessary::models::scene::layers::BackgroundLayer>();
  ASSERT_NE(hills, nullptr);
  // The percentage in the record becomes a fraction: 50 / 100.
  EXPECT_EQ(hills->alpha(), 0.5);
  EXPECT_EQ(hills->resourceID, 301);
  // Atlas 0 is every scene's and 77 is no atlas.
  EXPECT_EQ(s.atlases, std::vector<int32_t>{6});
}

TEST_F(SceneLoadTest, RetainedAtlasesListNothingAndAReloadGivesTheSameContent) {
  set.atlases = {{6, "Level", false, {}}};
  writeScene([](rz::scene::ZrfScene& s, Writer& w) {
    // With this flag the scene lists no atlases, although its record names atlas 6.
    s.setRetainAtlases(true);
    s.createAtlasMembers(1).writeInt(6);
    layers({0})(s, w);
    auto& actors = s.createActorInstances(1);
    auto& a = actors.getNext<rz::scene::ZrfActorInstance>();
    a.setAid(1);
    a.setId(30);
    a.setScaleX(1);
    a.setScaleY(1);
  }, 1);
  writeTiles({{0, 0, {{0, 200, 0, 4}}}});
  Scene& s = load();
  EXPECT_TRUE(s.retainsAtlases);
  EXPECT_TRUE(s.atlases.empty());
  // The tile layer is looked up afresh on each call, since unloading drops the layers. Columns 3
  // and 4 are the last filled and the first empty cell of the run of four. Tiles are compared by
  // pointer, so the tileset's tiles have to outlive the unload.
  const auto snapshot = [&] {
    TileLayer* t = tiles(s, 0);
    return std::make_tuple(s.actors->size(), s.layers->size(), t->getTileAt(0, 3), t->getTileAt(0, 4),
                           t->grid->getTile(3, 0), s.animatedTiles->size());
  };
  const auto first = snapshot();
  s.unload();
  EXPECT_EQ(s.layers, nullptr);
  // Loads the same scene object directly; the helper would write the data set again first.
  s.load();
  EXPECT_EQ(snapshot(), first);
}

TEST_F(SceneLoadTest, AMissingRecordFileThrowsAPlainError) {
  // The load() helper cannot be used here, as it writes the files and loads the scene in one go,
  // leaving no chance to delete the record in between.
  set.write();
  std::filesystem::remove(set.root() + "/assets/data/scene-4.zrf");
  GameModel& model = GameModel::get();
  // The list of scenes must load without the record files, so the error comes only when the scene
  // itself is loaded.
  model.loadScenes();
  Scene* s = model.scenes->get(kScene).as<Scene>();
  try {
    s->load();
    FAIL() << "no error";
  } catch (const std::runtime_error& e) {
    // The message gives the path relative to the asset root, not the full path of the test's
    // folder. An exception of another type is not caught here and fails the test.
    EXPECT_STREQ(e.what(), "Missing scene file: assets/data/scene-4.zrf");
  }
}

}  // namespace
