// The tile calls that change cells: tiles placed and removed with their
// collision (one static tile body per cell with physics, a solid grid cell
// without), and the tile a collision touched, over a running scene with one
// interactive layer.

#include <gtest/gtest.h>

#include <cmath>

#include "behavior/Script.h"
#include "box2D/collision/shapes/B2PolygonShape.h"
#include "box2D/dynamics/B2Body.h"
#include "box2D/dynamics/B2Fixture.h"
#include "box2D/dynamics/B2World.h"
#include "core/Maps.h"
#include "engine/Data.h"
#include "engine/Engine.h"
#include "engine/TraceCapture.h"
#include "models/GameModel.h"
#include "models/Scene.h"
#include "models/actor/Collision.h"
#include "models/actor/CollisionPoint.h"
#include "models/collision/Grid.h"
#include "models/scene/Layer.h"
#include "models/scene/Tile.h"
#include "models/scene/TileLayer.h"
#include "models/scene/Tileset.h"
#include "platform/display/BlendMode.h"
#include "support/SceneBuilder.h"
#include "utils/LazyIntMap.h"

namespace scripttest {
namespace {

namespace ms = com::tessary::models::scene;
using box2D::collision::shapes::B2PolygonShape;
using box2D::common::math::B2Vec2;
using com::tessary::Data;
using com::tessary::behavior::Script;
using com::tessary::models::GameModel;
using com::tessary::models::actor::Collision;
using com::tessary::models::actor::CollisionPoint;
using core::Dynamic;

constexpr int32_t kTileset = 900, kSolid = 0, kQuarter = 1, kPlain = 2, kNoPolygon = 3;
constexpr int32_t kFull = 40, kQuarterShape = 41;

// A scene of 32 x 32 tiles (unless given) with one interactive layer of ID 0
// over 20 x 15 cells, a tileset whose tiles have a full-cell polygon, a
// quarter-cell polygon (the cell's bottom-right quarter), no collision and a
// collision identifier without a polygon. Polygons are in physics units from
// the cell's top-left corner.
class TileCallsTest : public ::testing::Test {
 protected:
  void make(scenebuilder::Options options = {}, int32_t tileWidth = 32, int32_t tileHeight = 32) {
    scene = std::make_unique<scenebuilder::Scene>(options);
    engine = &scene->engine();
    Script::engine = engine;
    engine->scene->tileWidth = tileWidth;
    engine->scene->tileHeight = tileHeight;
    layer = core::make<ms::Layer>(0, "ground", 0, 1, 1, 1, platform::display::BlendMode::Normal,
                                  core::make<ms::TileLayer>(0, engine->scene.get(), 20, 15));
    layer->tiles->grid = core::make<com::tessary::models::collision::Grid>(20 * tileWidth, 15 * tileHeight,
                                                                           tileWidth, tileHeight);
    engine->insertLayer(layer, 0);
    auto& shapes = GameModel::get().shapes;
    if (!shapes) shapes = core::make<core::IntMap>();
    shapes->set(kFull, Dynamic(B2PolygonShape::asOrientedBox(1.6, 1.6, B2Vec2(1.6, 1.6))));
    const std::vector<B2Vec2> quarter{B2Vec2(1.6, 1.6), B2Vec2(3.2, 1.6), B2Vec2(3.2, 3.2), B2Vec2(1.6, 3.2)};
    shapes->set(kQuarterShape, Dynamic(B2PolygonShape::asArray(quarter, 4)));
    tileset =
        core::make<ms::Tileset>(kTileset, -1, "rock", 1, 1, 32, 32, true, std::vector<core::Ref<ms::Tile>>());
    for (auto [id, collision] :
         {std::pair{kSolid, kFull}, {kQuarter, kQuarterShape}, {kPlain, -1}, {kNoPolygon, 77}})
      tileset->tiles.push_back(core::make<ms::Tile>(id, collision, "tile " + std::to_string(id), 0,
                                                    std::vector<int32_t>{}, nullptr, nullptr, tileset.get()));
    Data::get().resources->set(kTileset, Dynamic(tileset));
  }
  void TearDown() override {
    layer = nullptr;
    tileset = nullptr;
    scene.reset();
    Script::resetStatics();
  }
  size_t tileBodies() const { return engine->dynamicTiles ? engine->dynamicTiles->size() : 0; }
  com::tessary::models::Actor* tileBody(const std::string& key) const {
    return engine->dynamicTiles->get(key).as<com::tessary::models::Actor>();
  }

  std::unique_ptr<scenebuilder::Scene> scene;
  com::tessary::Engine* engine = nullptr;
  core::Ref<ms::Layer> layer;
  core::Ref<ms::Tileset> tileset;
};

TEST_F(TileCallsTest, WithPhysicsACellHasOneStaticTileBodyThatActorsRestOn) {
  make({.gravityY = 10, .collide = {{3, 1}}});
  const int32_t bodies = scene->world()->getBodyCount();
  Script::setTileAt(1, 2, layer, kTileset, kSolid);
  ASSERT_EQ(tileBodies(), 1u);
  auto* tile = tileBody("ID-64-32-0");
  ASSERT_TRUE(tile);
  EXPECT_EQ(tile->ID, 100000000);
  EXPECT_EQ(tile->getName(), "Terrain");
  EXPECT_FALSE(tile->visible());
  ASSERT_TRUE(tile->body);
  EXPECT_EQ(tile->body->getType(), box2D::dynamics::B2Body::b2_staticBody);
  EXPECT_EQ(Script::getTileIDAt(1, 2, layer), kSolid);
  EXPECT_TRUE(engine->tileUpdated);

  // Placing again replaces the cell's body; the world holds one.
  Script::setTileAt(1, 2, layer, kTileset, kSolid);
  EXPECT_EQ(tileBodies(), 1u);
  EXPECT_EQ(scene->world()->getBodyCount(), bodies + 1);

  // An actor dropped onto the tile comes to rest on its top edge (y 32).
  auto type = scene->type(5, 3, scene->sprite(16, 16));
  auto dropped = scene->place(type, 72, 0);
  scene->step(300);
  EXPECT_NEAR(dropped->getY() + 16, 32, 1);

  Script::removeTileAt(1, 2, layer);
  EXPECT_EQ(tileBodies(), 0u);
  EXPECT_EQ(scene->world()->getBodyCount(), bodies + 1) << "the dropped actor's body alone is new";
  scene->step(100);
  EXPECT_GT(dropped->getY(), 40) << "it falls through the emptied cell";
  EXPECT_EQ(Script::getTileAt(1, 2, layer), nullptr);
  // A tile body filed again under its key takes the old one's place in the
  // world too; a null shape files nothing.
  const auto box = B2PolygonShape::asOrientedBox(1.6, 1.6, B2Vec2(1.6, 1.6));
  Script::createDynamicTile(box, 320, 0, 0, 32, 32);
  const core::Ref<com::tessary::models::Actor> first(tileBody("ID-320-0-0"));
  ASSERT_TRUE(first);
  const int32_t withOne = scene->world()->getBodyCount();
  Script::createDynamicTile(box, 320, 0, 0, 32, 32);
  EXPECT_NE(tileBody("ID-320-0-0"), first.get());
  EXPECT_EQ(scene->world()->getBodyCount(), withOne);
  EXPECT_TRUE(first->destroyed);
  Script::createDynamicTile(nullptr, 0, 0, 0, 32, 32);
  EXPECT_EQ(tileBodies(), 1u);

  // An empty cell changes nothing, not even the redraw flag.
  engine->tileUpdated = false;
  Script::removeTileAt(1, 2, layer);
  EXPECT_FALSE(engine->tileUpdated);
}

TEST_F(TileCallsTest, TilesWithoutACollisionOrAPolygonMakeNoBodyAndBadCellsChangeNothing) {
  make();
  engine_test::TraceCapture traces;
  Script::setTileAt(0, 0, layer, kTileset, kPlain);
  Script::setTileAt(0, 1, layer, kTileset, kNoPolygon);
  EXPECT_EQ(Script::getTileIDAt(0, 0, layer), kPlain);
  EXPECT_EQ(Script::getTileIDAt(0, 1, layer), kNoPolygon);
  EXPECT_EQ(tileBodies(), 0u);
  Script::removeTileAt(0, 0, layer);
  Script::removeTileAt(0, 1, layer);

  // Outside the grid, or on no interactive layer: nothing happens.
  Script::setTileAt(15, 0, layer, kTileset, kSolid);
  Script::setTileAt(-1, 0, layer, kTileset, kSolid);
  Script::setTileAt(0, 0, nullptr, kTileset, kSolid);
  EXPECT_EQ(tileBodies(), 0u);

  // A tile the tileset lacks, or an unknown tileset, empties the cell.
  Script::setTileAt(2, 2, layer, kTileset, kSolid);
  Script::setTileAt(2, 2, layer, kTileset, 99);
  EXPECT_EQ(Script::getTileAt(2, 2, layer), nullptr);
  EXPECT_EQ(tileBodies(), 0u);
  Script::setTileAt(2, 2, layer, kTileset, kSolid);
  Script::setTileAt(2, 2, layer, 424242, kSolid);
  EXPECT_EQ(Script::getTileAt(2, 2, layer), nullptr);
  EXPECT_TRUE(traces.has("Error: resource with id 424242 doesn't exist."));
  EXPECT_EQ(tileBodies(), 0u);
}

TEST_F(TileCallsTest, ThePlacedPolygonIsTheScaledShapeWithItsOwnCentroid) {
  make({}, 16, 32);
  Script::setTileAt(0, 0, layer, kTileset, kQuarter);
  auto* tile = tileBody("ID-0-0-0");
  ASSERT_TRUE(tile && tile->body && tile->body->getFixtureList());
  auto* polygon = dynamic_cast<B2PolygonShape*>(tile->body->getFixtureList()->getShape());
  ASSERT_TRUE(polygon);
  EXPECT_NEAR(polygon->m_centroid.x, 1.2, 1e-9);
  EXPECT_NEAR(polygon->m_centroid.y, 2.4, 1e-9);
  auto* stored = GameModel::get().shapes->get(kQuarterShape).as<B2PolygonShape>();
  EXPECT_NEAR(stored->m_centroid.x, 2.4, 1e-9) << "the stored polygon is left as it was";
  EXPECT_NEAR(stored->getVertices()[1].x, 3.2, 1e-9);
}

TEST_F(TileCallsTest, WithoutPhysicsAQuarterPolygonMakesTheWholeCellSolid) {
  scenebuilder::Options noWorld;
  noWorld.physics = false;
  make(noWorld);
  auto& grid = *layer->tiles->grid;
  Script::setTileAt(3, 4, layer, kTileset, kQuarter);
  EXPECT_TRUE(grid.getTile(4, 3));
  EXPECT_FALSE(grid.getTile(3, 4));
  EXPECT_EQ(tileBodies(), 0u);
  Script::removeTileAt(3, 4, layer);
  EXPECT_FALSE(grid.getTile(4, 3));
}

TEST_F(TileCallsTest, TheTouchedTileIsInTheCellTheContactPointsInto) {
  make();
  Script::setTileAt(0, 1, layer, kTileset, kSolid);
  Script::setTileAt(0, 2, layer, kTileset, kQuarter);
  auto withTile = core::make<Collision>();
  withTile->otherCollidedWithTile = true;
  // (x, normal x) in physics units: on the border at pixel 64 the direction
  // picks the column.
  auto towardsLeft = core::make<CollisionPoint>(6.4, 0.5, -1, 0),
       towardsRight = core::make<CollisionPoint>(6.4, 0.5, 1, 0);
  EXPECT_EQ(Script::getTilePositionForCollision(Dynamic(0), withTile, towardsLeft), 1);
  EXPECT_EQ(Script::getTilePositionForCollision(Dynamic(0), withTile, towardsRight), 2);
  EXPECT_EQ(Script::getTilePositionForCollision(Dynamic(), withTile, towardsRight), 0)
      << "any other axis: the row";
  EXPECT_EQ(Script::getTileForCollision(withTile, towardsLeft)->tileID, kSolid);
  EXPECT_EQ(Script::getTileDataForCollision(withTile, towardsRight), "tile 1");
  // Seen from the tile's side the direction turns round.
  auto fromTile = core::make<Collision>();
  fromTile->thisCollidedWithTile = true;
  EXPECT_EQ(Script::getTilePositionForCollision(Dynamic(0), fromTile, towardsRight), 1);

  // Two actors, an empty cell, or no record or point: nothing is found.
  auto betweenActors = core::make<Collision>();
  auto empty = core::make<CollisionPoint>(32, 32, 0, 0);
  EXPECT_EQ(Script::getTilePositionForCollision(Dynamic(0), betweenActors, towardsLeft), -1);
  EXPECT_EQ(Script::getTileForCollision(betweenActors, towardsLeft), nullptr);
  EXPECT_EQ(Script::getTileForCollision(withTile, empty), nullptr);
  EXPECT_EQ(Script::getTileDataForCollision(withTile, empty), "");
  EXPECT_EQ(Script::getTileForCollision(nullptr, towardsLeft), nullptr);
  EXPECT_EQ(Script::getTilePositionForCollision(Dynamic(1), withTile, nullptr), -1);
}

}  // namespace
}  // namespace scripttest
