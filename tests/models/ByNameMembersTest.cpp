// The masks', collision records' and regions' members that by name read as value
// handles, lists or shared scratch objects: a table of them, and what they refer to.

#include <gtest/gtest.h>

#include "box2D/dynamics/B2Fixture.h"
#include "core/Reflect.h"
#include "core/ValueRef.h"
#include "engine/registerClasses.h"
#include "models/Actor.h"
#include "models/PhysicsMode.h"
#include "models/Region.h"
#include "models/actor/Collision.h"
#include "models/collision/CollisionInfo.h"
#include "models/collision/Grid.h"
#include "models/collision/Hitbox.h"
#include "models/collision/Mask.h"
#include "models/collision/Masklist.h"
#include "models/collision/Pixelmask.h"
#include "platform/display/BitmapData.h"
#include "support/ByNameRows.h"
#include "support/SceneBuilder.h"
#include "utils/PointObject.h"
#include "utils/Utils.h"

namespace {

using core::Dynamic;
namespace mc = com::tessary::models::collision;
namespace pg = platform::geom;

// Checks that members of the collision classes can be reached by their names through reflection,
// and that what comes back is the right object. The first test collects rows of class, member,
// kind of access and values, then hands them to a walker together with a function that supplies an
// instance for each class. The other two read single members and compare addresses, to tell a
// handle on the live object from a copy. Many rows share the same instances, so the order of the
// rows carries state from one to the next.
class MasksByName : public ::testing::Test {
 protected:
  // The classes are registered before any test body runs, because rows and getField find classes
  // and members by name.
  void SetUp() override { com::tessary::registerEngineAndBelow(); }
};

// Gives the masks a parent with a 10 × 10 box at a chosen place. The position is written straight
// into colX and colY, so no scene or physics step is needed to put the actor there.
core::Ref<com::tessary::models::Actor> maskRowsActor(double x, double y) {
  com::tessary::models::Actor::Args a;
  a.physicsMode = com::tessary::models::PhysicsMode::MINIMAL_PHYSICS;
  auto actor = com::tessary::models::Actor::create(a);
  actor->cacheWidth = actor->cacheHeight = 10;
  actor->colX = x;
  actor->colY = y;
  return actor;
}

TEST_F(MasksByName, EveryMemberOfTheTableResolves) {
  // The region is created with a raw pointer to this scene's engine. Declaring the scene first
  // makes it the last of these locals to be destroyed, so the engine outlives the region variable.
  scenebuilder::Scene scene;
  auto owner = maskRowsActor(0, 0);
  auto hitbox = core::make<mc::Hitbox>(10, 10);
  // The list starts with one mask, the hitbox, which the Masklist rows below count on.
  auto list = core::make<mc::Masklist>(std::vector<core::Ref<mc::Mask>>{hitbox}, owner.get());
  auto region = com::tessary::models::Region::create(&scene.engine(), 0, 0, {}, pg::Rectangle(0, 0, 8, 6));
  const char* const mask = "com.tessary.models.collision.Mask";
  const char* const grid = "com.tessary.models.collision.Grid";
  const char* const pixels = "com.tessary.models.collision.Pixelmask";
  const char* const info = "com.tessary.models.collision.CollisionInfo";
  // Two separate masks for the add rows, so that removing one by reference and the other by index
  // can be told apart.
  auto extraA = core::make<mc::Hitbox>(4, 4);
  auto extraB = core::make<mc::Hitbox>(4, 4);
  auto other = maskRowsActor(2, 2);
  // Each call makes a new opaque 4 × 4 image, so the two pixel masks do not share a bitmap.
  auto solid = [] { return Dynamic(platform::display::BitmapData::create(4, 4, true, 0xFF000000u)); };
  auto ownPixels = core::make<mc::Pixelmask>(solid());
  auto otherPixels = core::make<mc::Pixelmask>(solid());
  // Each pixel mask gets its own actor. The actors stand 2 pixels apart, less than the 4 pixel
  // side of the images, so the masks have a common area to test.
  ownPixels->assignTo(owner.get());
  otherPixels->assignTo(other.get());
  // One pooled record serves projectMask, the field rows, reset and recycle. The recycle row
  // therefore has to come after the rows that still use it.
  core::Ref<mc::CollisionInfo> record = mc::CollisionInfo::getCollisionInfo();
  // A unit vector along x, shared by the two projection rows.
  const Dynamic axis(core::make<com::tessary::utils::PointObject>(1, 0));
  // The values in a row are the arguments of a call, or what to write into a member that accepts
  // only a certain type. Taken in order, the Masklist rows go from one mask to two and three with
  // the adds, back to two when extraA is removed, and to one when removeAt(1) drops extraB.
  // getMask(0) then still finds the hitbox, and removeAll comes last. Moving a row in that group
  // changes what the later ones find.
  std::vector<bynamerows::Row> rows = {
      {mask, "lastBounds", bynamerows::Kind::ReadWrite},
      {mask, "collideTypes", bynamerows::Kind::ReadWrite,
       {Dynamic(core::make<core::Array>(std::vector<Dynamic>{Dynamic(3), Dynamic(1)}))}},
      {mask, "_class", bynamerows::Kind::Read},
      {mask, "_check", bynamerows::Kind::Read},
      {grid, "data", bynamerows::Kind::Read},
      {grid, "_tile", bynamerows::Kind::ReadWrite},
      {grid, "_rect", bynamerows::Kind::Read},
      {grid, "_point", bynamerows::Kind::Read},
      {grid, "_point2", bynamerows::Kind::Read},
      {"com.tessary.models.collision.Masklist", "_masks", bynamerows::Kind::Read},
      {"com.tessary.models.collision.Masklist", "_temp", bynamerows::Kind::Read},
      {pixels, "_data", bynamerows::Kind::ReadWrite},
      {pixels, "_rect", bynamerows::Kind::Read},
      {pixels, "_point", bynamerows::Kind::Read},
      {pixels, "_point2", bynamerows::Kind::Read},
      {"com.tessary.models.collision.CollisionInfo", "infoArray", bynamerows::Kind::StaticRead},
      // The list grown and shrunk; the pixel mask tested against another; a
      // pooled record filled, reset and given back.
      {"com.tessary.models.collision.Masklist", "_count", bynamerows::Kind::Read},
      {"com.tessary.models.collision.Masklist", "count", bynamerows::Kind::Property},
      {"com.tessary.models.collision.Masklist", "get_count", bynamerows::Kind::Call},
      {"com.tessary.models.collision.Masklist", "add", bynamerows::Kind::Call, {Dynamic(extraA)}},
      {"com.tessary.models.collision.Masklist", "add", bynamerows::Kind::Call, {Dynamic(extraB)}},
      {"com.tessary.models.collision.Masklist", "remove", bynamerows::Kind::Call, {Dynamic(extraA)}},
      {"com.tessary.models.collision.Masklist", "removeAt", bynamerows::Kind::Call, {Dynamic(1)}},
      {"com.tessary.models.collision.Masklist", "getMask", bynamerows::Kind::Call, {Dynamic(0)}},
      {"com.tessary.models.collision.Masklist", "removeAll", bynamerows::Kind::Call},
      {mask, "parent", bynamerows::Kind::ReadWrite, {Dynamic(other)}},
      {mask, "groupID", bynamerows::Kind::ReadWrite},
      {mask, "list", bynamerows::Kind::Read},
      {mask, "lastCheckedMask", bynamerows::Kind::ReadWrite},
      {mask, "lastColID", bynamerows::Kind::ReadWrite},
      {mask, "solid", bynamerows::Kind::ReadWrite},
      {mask, "collide", bynamerows::Kind::Call, {Dynamic(extraA)}},
      {mask, "collideMask", bynamerows::Kind::Call, {Dynamic(extraA)}},
      {mask, "collideMasklist", bynamerows::Kind::Call, {Dynamic(list)}},
      {mask, "assignTo", bynamerows::Kind::Call, {Dynamic(owner)}},
      {mask, "update", bynamerows::Kind::Call},
      {mask, "debugDraw", bynamerows::Kind::Call, {Dynamic(), Dynamic(1), Dynamic(1)}},
      {mask, "projectMask", bynamerows::Kind::Call, {axis, Dynamic(record)}},
      {grid, "usePositions", bynamerows::Kind::ReadWrite},
      {grid, "columns", bynamerows::Kind::ReadWrite},
      {grid, "rows", bynamerows::Kind::ReadWrite},
      {grid, "tileWidth", bynamerows::Kind::Property},
      {grid, "tileHeight", bynamerows::Kind::Property},
      {grid, "get_tileWidth", bynamerows::Kind::Call},
      {grid, "get_tileHeight", bynamerows::Kind::Call},
      {grid, "checkTile", bynamerows::Kind::Call, {Dynamic(1), Dynamic(1)}},
      {grid, "setTile", bynamerows::Kind::Call, {Dynamic(1), Dynamic(1), Dynamic(true)}},
      {grid, "clearTile", bynamerows::Kind::Call, {Dynamic(1), Dynamic(1)}},
      {grid, "getTile", bynamerows::Kind::Call, {Dynamic(1), Dynamic(1)}},
      {grid, "setRect", bynamerows::Kind::Call, {Dynamic(0), Dynamic(0), Dynamic(2), Dynamic(2), Dynamic(true)}},
      {grid, "clearRect", bynamerows::Kind::Call, {Dynamic(0), Dynamic(0), Dynamic(2), Dynamic(2)}},
      {grid, "collidePixelmask", bynamerows::Kind::Call, {Dynamic(otherPixels)}},
      {grid, "squareProjection", bynamerows::Kind::StaticCall, {axis, Dynamic(core::make<com::tessary::utils::PointObject>())}},
      {pixels, "threshold", bynamerows::Kind::ReadWrite},
      {pixels, "data", bynamerows::Kind::Property},
      {pixels, "get_data", bynamerows::Kind::Call},
      {pixels, "set_data", bynamerows::Kind::Call, {Dynamic(platform::display::BitmapData::create(4, 4, true, 0xFF000000u))}},
      {pixels, "collidePixelmask", bynamerows::Kind::Call, {Dynamic(otherPixels)}},
      {info, "max", bynamerows::Kind::ReadWrite},
      {info, "min", bynamerows::Kind::ReadWrite},
      {info, "maskA", bynamerows::Kind::ReadWrite, {Dynamic(hitbox)}},
      {info, "maskB", bynamerows::Kind::ReadWrite, {Dynamic(hitbox)}},
      {info, "solidCollision", bynamerows::Kind::ReadWrite},
      {info, "reset", bynamerows::Kind::Call},
      {info, "getCollisionInfo", bynamerows::Kind::StaticCall},
      {info, "recycle", bynamerows::Kind::StaticCall, {Dynamic(record)}},
      {info, "resetStatics", bynamerows::Kind::StaticCall},
      {"com.tessary.models.actor.Collision", "bounds", bynamerows::Kind::ReadWrite},
      {"com.tessary.models.Region", "simpleBounds", bynamerows::Kind::ReadWrite},
  };
  // A collision record's sides, kinds, parties and the pool; the region's
  // sizes, listener lists and the actors it holds.
  const char* const col = "com.tessary.models.actor.Collision";
  // These members need no value of their own in the row, unlike the typed references and the list
  // added after them.
  for (const char* side : {"thisFromTop", "thisFromLeft", "thisFromBottom", "thisFromRight", "thisCollidedWithActor",
                           "thisCollidedWithTile", "thisCollidedWithSensor", "thisCollidedWithTerrain", "otherFromTop",
                           "otherFromLeft", "otherFromBottom", "otherFromRight", "otherCollidedWithActor",
                           "otherCollidedWithTile", "otherCollidedWithSensor", "otherCollidedWithTerrain",
                           "groupA", "groupB", "useBounds", "remove", "solidCollision",
                           "linkedCollision"})
    rows.push_back({col, side, bynamerows::Kind::ReadWrite});
  // The points list takes only a list.
  rows.push_back({col, "points", bynamerows::Kind::ReadWrite,
                  {Dynamic(core::make<core::Array>(std::vector<Dynamic>{Dynamic(1)}))}});
  // Actor references get a real actor to hold, since the row must offer an object of the member's
  // own type.
  for (const char* party : {"thisActor", "otherActor", "actorA", "actorB"})
    rows.push_back({col, party, bynamerows::Kind::ReadWrite, {Dynamic(owner)}});
  for (const char* m : {"maskA", "maskB"}) rows.push_back({col, m, bynamerows::Kind::ReadWrite, {Dynamic(hitbox)}});
  // A bare fixture without body or shape is enough, because these rows only store and read the
  // reference.
  for (const char* f : {"thisShape", "otherShape"})
    rows.push_back({col, f, bynamerows::Kind::ReadWrite, {Dynamic(core::make<box2D::dynamics::B2Fixture>())}});
  // Taken from the pool once, then used both as the instance for every Collision row and as the
  // argument of the recycle row.
  const auto collision = com::tessary::models::actor::Collision::get();
  // switchData gets a second record, because it fills another one from the instance. resetStatics
  // stands at the end, after the rows that use the pool and the response table it resets.
  rows.insert(rows.end(), {
      {col, "clear", bynamerows::Kind::Call},
      {col, "switchData", bynamerows::Kind::Call, {Dynamic(com::tessary::models::actor::Collision::get())}},
      {col, "recycledCollisions", bynamerows::Kind::StaticRead},
      {col, "collisionResponses", bynamerows::Kind::StaticRead},
      {col, "get", bynamerows::Kind::StaticCall},
      {col, "recycle", bynamerows::Kind::StaticCall, {Dynamic(collision)}},
      {col, "addResponse", bynamerows::Kind::StaticCall, {Dynamic(3), Dynamic(4), Dynamic("sensor")}},
      {col, "preSolve", bynamerows::Kind::StaticCall, {Dynamic()}},
      {col, "resetStatics", bynamerows::Kind::StaticCall},
  });
  const char* const reg = "com.tessary.models.Region";
  // Sizes, flags and listener lists are listed without a value; the two queues that need a list
  // follow in their own loop.
  for (const char* f : {"isCircle", "containedActors", "regionWidth", "regionHeight", "originalWidth", "originalHeight",
                        "whenActorEntersListeners", "whenActorExitsListeners"})
    rows.push_back({reg, f, bynamerows::Kind::ReadWrite});
  // The queues take only a list.
  for (const char* f : {"justAdded", "justRemoved"})
    rows.push_back({reg, f, bynamerows::Kind::ReadWrite,
                    {Dynamic(core::make<core::Array>(std::vector<Dynamic>{Dynamic(1)}))}});
  // The owner is added before the region is asked about it and removed only afterwards. The size
  // rows go to 8 × 6, then to a diameter of 10, and resetSize follows once there is a change to
  // undo.
  rows.insert(rows.end(), {
      {reg, "copy", bynamerows::Kind::Read},
      {reg, "addActor", bynamerows::Kind::Call, {Dynamic(owner)}},
      {reg, "containsActor", bynamerows::Kind::Call, {Dynamic(owner)}},
      {reg, "getContainedActors", bynamerows::Kind::Call},
      {reg, "removeActor", bynamerows::Kind::Call, {Dynamic(owner)}},
      {reg, "setRegionSize", bynamerows::Kind::Call, {Dynamic(8), Dynamic(6)}},
      {reg, "setRegionDiameter", bynamerows::Kind::Call, {Dynamic(10)}},
      {reg, "resetSize", bynamerows::Kind::Call},
  });
  // Returns the shared objects for most classes, so what one row does is still there for the next.
  // Grid is the exception: each request builds a new one of 40 / 10 = 4 columns and 40 / 20 rows
  // of tiles, that is 20 / 10 = 2, so tile (1, 1) and the 2 × 2 rectangle fit, but a tile set by
  // one row is not seen by another. The Mask rows run on a hitbox, a derived class. The lambda
  // captures by reference and must not outlive this test.
  auto instanceOf = [&](const core::Class& cls) -> core::Ref<core::Object> {
    if (&cls == &mc::Mask::staticClass()) return hitbox;
    if (&cls == &mc::Grid::staticClass()) return core::make<mc::Grid>(40, 20, 10, 10);
    if (&cls == &mc::Masklist::staticClass()) return list;
    if (&cls == &mc::Pixelmask::staticClass()) return ownPixels;
    if (&cls == &mc::CollisionInfo::staticClass()) return record;
    if (&cls == &com::tessary::models::Region::staticClass()) return region;
    if (&cls == &com::tessary::models::actor::Collision::staticClass()) return collision;
    // A class without a branch above is built from no arguments. One that needs arguments, or
    // state shared between rows, has to get its own branch.
    return cls.createInstance({});
  };
  // The walker gathers its failures, so one run reports every row that went wrong and not just the
  // first.
  const auto failures = bynamerows::walk(rows, instanceOf);
  EXPECT_TRUE(failures.empty()) << bynamerows::lines(failures);
}

TEST_F(MasksByName, TheDispatchTableTestsMasksOfItsKeysClassOnly) {
  // Two 10 × 10 boxes 5 pixels apart overlap by 5 × 5, so the first call has to answer true.
  auto a = maskRowsActor(0, 0);
  auto b = maskRowsActor(5, 5);
  auto mine = core::make<mc::Hitbox>(10, 10);
  auto theirs = core::make<mc::Hitbox>(10, 10);
  mine->assignTo(a.get());
  theirs->assignTo(b.get());
  // The name is that of the object's concrete class, even though the member is declared for Mask.
  // The same names serve as keys in the table below.
  EXPECT_EQ(core::getField(*mine, "_class").toString(), "com.tessary.models.collision.Hitbox");
  // Kept in a local for the whole test, since map and test are plain pointers to objects reached
  // through it.
  Dynamic table = core::getField(*mine, "_check");
  auto* map = table.as<core::StringMap>();
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(map->size(), 3u);  // Mask, Masklist and Hitbox
  auto* test = map->get("com.tessary.models.collision.Hitbox").as<core::Function>();
  ASSERT_NE(test, nullptr);
  const std::vector<Dynamic> other = {Dynamic(theirs)};
  EXPECT_TRUE(test->call(core::Args(other)).toBool());
  // The call itself brought lastBounds up to date with the box of the mask that did the testing,
  // at its actor's position (0, 0).
  EXPECT_EQ(mine->lastBounds, pg::Rectangle(0, 0, 10, 10));
  // A mask of another class than the key, or one without a parent, answers false.
  auto grid = core::make<mc::Grid>(40, 20, 10, 10);
  // The grid gets the same parent as the hitbox that just collided. A missing parent is thus ruled
  // out, and only its class can make the answer false.
  grid->assignTo(b.get());
  const std::vector<Dynamic> wrongKind = {Dynamic(grid)};
  EXPECT_FALSE(test->call(core::Args(wrongKind)).toBool());
  // The argument list still refers to this same mask, so taking away its parent is the only
  // difference from the call that answered true.
  theirs->assignTo(nullptr);
  EXPECT_FALSE(test->call(core::Args(other)).toBool());

  // The last bounds read as a handle on the mask's own rectangle.
  EXPECT_EQ(core::valueIn<pg::Rectangle>(core::getField(*mine, "lastBounds")), &mine->lastBounds);
  // The groups read as a list and are written from one.
  auto groups = core::make<core::Array>(std::vector<Dynamic>{Dynamic(3), Dynamic(1.9)});
  // Writing converts each entry to a 32 bit integer by cutting off the fraction: 1.9 is stored as
  // 1, not 2.
  core::setField(*mine, "collideTypes", Dynamic(groups));
  EXPECT_EQ(mine->collideTypes, (std::vector<int32_t>{3, 1}));
  // Reading gives a list again, and it holds the stored integer, not the 1.9 that was written.
  EXPECT_EQ(core::getField(*mine, "collideTypes").as<core::Array>()->get(1).toInt(), 1);
}

TEST_F(MasksByName, SharedScratchAndBoundsAreTheObjectsTheMasksUse) {
  // 40 × 20 pixels in tiles of 10 give 4 columns and 2 rows.
  auto grid = core::make<mc::Grid>(40, 20, 10, 10);
  grid->setTile(1, 1);
  // Comparing addresses shows that the grid's scratch rectangle is the static one in Utils. What
  // is read through this handle lasts only until other code writes to that rectangle.
  EXPECT_EQ(core::valueIn<pg::Rectangle>(core::getField(*grid, "_rect")), &com::tessary::utils::Utils::rect);
  // The point is an object of its own, so identity is compared directly; the rectangle is a plain
  // value and has to be reached through valueIn.
  EXPECT_EQ(core::getField(*grid, "_point").asObject(), com::tessary::utils::Utils::point.get());
  // The tile rectangle carries the tile size, so its width is the 10 given to the constructor.
  EXPECT_EQ(core::valueIn<pg::Rectangle>(core::getField(*grid, "_tile"))->width, 10);
  // The outer list holds the rows, hence its size of 2, and each entry is a list of that row's
  // tiles. The tile set above is found as a boolean in the second row, second column.
  Dynamic rows = core::getField(*grid, "data");
  ASSERT_EQ(rows.as<core::Array>()->size(), 2u);
  EXPECT_TRUE(rows.as<core::Array>()->get(1).as<core::Array>()->get(1).toBool());

  scenebuilder::Scene scene;
  auto region = com::tessary::models::Region::create(&scene.engine(), 0, 0, {}, pg::Rectangle(0, 0, 8, 6));
  // The handle points at the region's own rectangle, so a write through it would change the
  // region.
  EXPECT_EQ(core::valueIn<pg::Rectangle>(core::getField(*region, "simpleBounds")), &region->simpleBounds);
  EXPECT_EQ(region->simpleBounds.height, 6);
}

}  // namespace
