// Lists of the models that change during play, reached by name: a script's
// pushes and removals reach the engine's own walks, and entries of another
// kind pushed in are passed over (or refused with a thrown text), never
// followed into a crash. Also the masks' references to their list and actor,
// which a mask a script keeps must not outlive.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Array.h"
#include "core/Reflect.h"
#include "core/ThrownString.h"
#include "engine/Engine.h"
#include "models/Actor.h"
#include "models/PhysicsMode.h"
#include "models/Region.h"
#include "models/actor/Animation.h"
#include "models/actor/Collision.h"
#include "models/scene/Layer.h"
#include "models/collision/CollisionInfo.h"
#include "models/collision/Grid.h"
#include "models/collision/Hitbox.h"
#include "models/collision/Masklist.h"
#include "support/SceneBuilder.h"
#include "utils/PointObject.h"

namespace {

using com::tessary::models::Actor;
using com::tessary::models::actor::Animation;
using core::Dynamic;
using core::make;
using core::Ref;
namespace mc = com::tessary::models::collision;

// The list a value holds; held here, so a list read by name as a copy
// stays alive for the test to see that its writes went nowhere.
Ref<core::Array> listAt(const Dynamic& v) {
  Ref<core::Array> list = v.asRef<core::Array>();
  if (!list) throw std::runtime_error("not a list");
  return list;
}

// Values a script may push where the engine expects its own objects.
std::vector<Dynamic> strangers() {
  return {Dynamic(), Dynamic("text"), Dynamic(7), Dynamic(make<core::Array>()),
          Dynamic(make<com::tessary::utils::PointObject>(1, 2))};
}

class ListsByName : public ::testing::Test {
 protected:
  scenebuilder::Scene scene{{.physics = false, .collide = {{3, 4}}}};
  // A 16 x 16 actor of the group with its box's corner at (x, y).
  Ref<Actor> at(double x, double y, int32_t group) {
    return scene.place(scene.type(100 + count_++, group, scene.sprite(16, 16), 0), x, y);
  }
  int count_ = 0;
};

TEST_F(ListsByName, AnAnimationPushedOnTheSharedClockAdvancesWithTheFrameLoop) {
  auto durations = make<core::Array>(std::vector<Dynamic>{Dynamic(1000), Dynamic(1000)});
  // Without a sprite an animation stays off the clock until a script puts it on.
  auto pushed = Animation::create(1, "pushed", nullptr, nullptr, nullptr, true, true, 2, 1, 0, 0, durations, 2, 2, 1);
  auto removed = Animation::create(2, "removed", nullptr, nullptr, nullptr, true, true, 2, 1, 0, 0, durations, 2, 2, 1);
  Ref<core::Array> clock = listAt(core::getStatic(Animation::staticClass(), "allAnimations"));
  clock->push(Dynamic(pushed));
  clock->push(Dynamic(removed));
  for (const Dynamic& v : strangers()) clock->push(v);
  scene.step(3);
  EXPECT_DOUBLE_EQ(pushed->sharedTimer, 30);
  EXPECT_DOUBLE_EQ(removed->sharedTimer, 30);

  clock->remove(Dynamic(removed));
  // Durations written null by name leave every frame 0 long.
  core::setField(*pushed, "durations", Dynamic());
  scene.step(2);
  EXPECT_DOUBLE_EQ(removed->sharedTimer, 30) << "an animation taken off by name stays where it was";
  EXPECT_EQ(pushed->sharedFrameIndex, 0) << "two frames of no length passed";
  EXPECT_DOUBLE_EQ(pushed->sharedTimer, 50);
}

TEST_F(ListsByName, TheCollisionInfoPoolHandsOutWhatScriptsPutInIt) {
  const core::Class& info = mc::CollisionInfo::staticClass();
  Ref<core::Array> pool = listAt(core::getStatic(info, "infoArray"));
  auto mine = make<mc::CollisionInfo>();
  mine->min = 3;
  for (const Dynamic& v : strangers()) pool->push(v);
  pool->push(Dynamic(mine));
  EXPECT_EQ(core::callStatic(info, "getCollisionInfo", {}).asObject(), mine.get());

  const Dynamic recycled[] = {Dynamic(mine)};
  core::callStatic(info, "recycle", recycled);
  ASSERT_EQ(pool->pop().asObject(), mine.get());
  // Only the strangers are left: passed over, and a new record comes out.
  auto fresh = core::callStatic(info, "getCollisionInfo", {});
  ASSERT_TRUE(fresh.as<mc::CollisionInfo>());
  EXPECT_NE(fresh.asObject(), mine.get());
  EXPECT_TRUE(pool->empty());
  mc::CollisionInfo::resetStatics();
}

TEST_F(ListsByName, GridCellsWrittenByNameAreTheCellsTheScanTests) {
  auto owner = at(0, 0, 3);
  auto probe = make<mc::Hitbox>(8, 8, 0, 0, true, 3);
  auto list = make<mc::Masklist>(std::vector<Ref<mc::Mask>>{probe}, owner.get());
  auto grid = make<mc::Grid>(40, 20, 10, 10);
  grid->groupID = 4;  // a group the member's collides with
  // The member's box lies over the cell at column 0, row 0 (relative to the
  // scene, where the grid's test places it).
  owner->colX = owner->colY = 1;
  Ref<core::Array> rows = listAt(core::getField(*grid, "data"));
  ASSERT_EQ(rows->size(), 2u);
  EXPECT_FALSE(list->collide(*grid));
  listAt((*rows)[0])->set(0, Dynamic(true));
  EXPECT_TRUE(list->collide(*grid)) << "a cell set by name is solid";
  EXPECT_TRUE(grid->getTile(0, 0));
  rows->set(0, Dynamic(make<core::Array>()));
  EXPECT_FALSE(list->collide(*grid)) << "a row replaced by name is what the scan reads";
  grid->setTile(0, 0);
  EXPECT_TRUE(listAt((*rows)[0])->get(0).toBool()) << "setTile writes into the list scripts hold";

  // Rows and cells of another kind, rows taken away, and sizes written past
  // the lists: no solid cell, and no read outside the lists.
  for (const Dynamic& v : strangers()) {
    rows->set(0, v);
    EXPECT_FALSE(list->collide(*grid));
    rows->set(0, Dynamic(make<core::Array>(std::vector<Dynamic>{v, v})));
    EXPECT_FALSE(list->collide(*grid));
  }
  rows->clear();
  core::setField(*grid, "rows", Dynamic(1000));
  core::setField(*grid, "columns", Dynamic(1000));
  owner->colX = owner->colY = 0;
  probe->_width = probe->_height = 9000;
  EXPECT_FALSE(list->collide(*grid));
  EXPECT_FALSE(grid->getTile(5, 999));
  grid->setTile(5, 999);
  core::setField(*grid, "data", Dynamic("no list"));
  EXPECT_EQ(listAt(core::getField(*grid, "data")).get(), rows.get()) << "a write that is no list is refused";
}

TEST_F(ListsByName, MembersPushedAndTakenOutByNameAreTheOnesTheActorTests) {
  Ref<Actor> mover = at(0, 0, 3), target = at(40, 0, 4);
  auto list = make<mc::Masklist>(std::vector<Ref<mc::Mask>>{make<mc::Hitbox>(4, 4, 200, 200)}, mover.get());
  mover->set_shape(list.get());
  EXPECT_EQ(mover->collide(4, 40, 0), nullptr);

  auto pushed = make<mc::Hitbox>(10, 16, 0, 0);
  core::setField(*pushed, "parent", Dynamic(mover));
  core::setField(*pushed, "groupID", Dynamic(3));
  Ref<core::Array> members = listAt(core::getField(*list, "_masks"));
  members->push(Dynamic(pushed));
  EXPECT_EQ(mover->collide(4, 40, 0), target.get()) << "a member pushed by name is tested";
  EXPECT_EQ(list->lastCheckedMask, pushed.get());

  members->remove(Dynamic(pushed));
  EXPECT_EQ(mover->collide(4, 40, 8), nullptr) << "a member taken out by name is not";
  // The list still names the member it took out as its last hit; that member
  // stays alive while it is named there.
  const mc::Mask* last = pushed.get();
  pushed = nullptr;
  EXPECT_DOUBLE_EQ(mover->adjustByWidth(true), 2);
  EXPECT_EQ(core::getField(*list, "lastCheckedMask").asObject(), last);
}

TEST_F(ListsByName, AMemberTakenOutByNameForgetsItsListWhenTheListGoes) {
  auto owner = at(0, 0, 3);
  auto member = make<mc::Hitbox>(4, 4);
  auto list = make<mc::Masklist>(std::vector<Ref<mc::Mask>>{member}, owner.get());
  EXPECT_EQ(core::getField(*member, "list").asObject(), list.get());
  listAt(core::getField(*list, "_masks"))->clear();
  list = nullptr;
  EXPECT_TRUE(core::getField(*member, "list").isNull());
  EXPECT_THROW(core::setField(*member, "list", Dynamic(make<mc::Masklist>(std::vector<Ref<mc::Mask>>{}, nullptr))),
               core::ThrownString)
      << "the list a mask is in is read only by name";
}

TEST_F(ListsByName, ACollisionRecordsPointsStayTheListThePoolEmpties) {
  using com::tessary::models::actor::Collision;
  Ref<Collision> record = Collision::get();
  Ref<core::Array> points = listAt(core::getField(*record, "points"));
  for (const Dynamic& v : strangers()) points->push(v);
  core::setField(*record, "points", Dynamic());
  core::setField(*record, "points", Dynamic("no list"));
  const Dynamic args[] = {Dynamic(record)};
  core::callStatic(Collision::staticClass(), "recycle", args);
  EXPECT_EQ(record->points.get(), points.get()) << "a write that is no list is refused";
  EXPECT_TRUE(points->empty()) << "the pool empties the list scripts hold";
}

TEST_F(ListsByName, ARegionsQueuesWrittenByNameStayTheListsItsWalkDrains) {
  auto region = com::tessary::models::Region::create(&scene.engine(), 0, 0, {}, platform::geom::Rectangle(0, 0, 8, 6));
  auto actor = at(0, 0, 4);
  int entered = 0, left = 0;
  auto count = [](int& n) {
    return Dynamic(core::Function::make([&n](core::Args) { return ++n, Dynamic(); }));
  };
  region->whenActorEntersListeners->push(count(entered));
  region->whenActorExitsListeners->push(count(left));
  for (const char* queue : {"justAdded", "justRemoved"}) {
    core::setField(*region, queue, Dynamic());
    core::setField(*region, queue, Dynamic(3));
  }
  const Dynamic who[] = {Dynamic(actor)};
  core::callMethod(*region, "addActor", who);
  region->innerUpdate(10, true);
  core::callMethod(*region, "removeActor", who);
  region->innerUpdate(10, true);
  EXPECT_EQ(entered, 1);
  EXPECT_EQ(left, 1);
  // A queue replaced by a list is the one the walk drains.
  auto queued = make<core::Array>(std::vector<Dynamic>{Dynamic(actor)});
  core::setField(*region, "justAdded", Dynamic(queued));
  region->innerUpdate(10, true);
  EXPECT_EQ(entered, 2);
  EXPECT_TRUE(queued->empty());
}

TEST_F(ListsByName, AGroupsListWrittenWithNoListStaysTheOneTheEngineAddsActorsTo) {
  at(0, 0, 4);
  auto* group = scene.engine().getGroup(4);
  ASSERT_NE(group, nullptr);
  const Ref<core::Array> kept = group->list;
  for (const Dynamic& v : {Dynamic(), Dynamic("text"), Dynamic(7), Dynamic(make<com::tessary::utils::PointObject>(1, 2))})
    core::setField(*group, "list", v);
  EXPECT_EQ(group->list.get(), kept.get());
  auto placed = at(20, 0, 4);  // the engine adds it to the group's list
  EXPECT_TRUE(kept->contains(Dynamic(placed)));
  const auto other = make<core::Array>();
  core::setField(*group, "list", Dynamic(other));
  EXPECT_EQ(group->list.get(), other.get()) << "a list is taken";
}

TEST_F(ListsByName, ALayersContainersWrittenWithNoObjectStayWhatTheEngineDrawsInto) {
  auto actor = at(0, 0, 4);
  auto layer = make<com::tessary::models::scene::Layer>(9, "L", 0, 1, 1, 1, 0, nullptr);
  com::tessary::Engine& engine = scene.engine();
  if (!engine.interactiveLayers) engine.interactiveLayers = make<core::Array>();
  engine.interactiveLayers->push(Dynamic(layer));
  engine.moveActorToLayer(actor.get(), layer.get());
  ASSERT_EQ(actor->parent(), layer->actorContainer.get());
  const auto* container = layer->actorContainer.get();
  const auto* overlay = layer->overlay.get();
  const auto* images = layer->attachedImages.get();
  for (const char* f : {"actorContainer", "overlay", "attachedImages"})
    for (const Dynamic& v : strangers()) core::setField(*layer, f, v);
  engine.draw();  // clears every layer's overlay
  engine.moveActorToLayer(actor.get(), layer.get());
  layer->updatePosition(5, 5, 10);
  core::callMethod(*layer, "clear", {});
  EXPECT_EQ(layer->actorContainer.get(), container);
  EXPECT_EQ(layer->overlay.get(), overlay);
  EXPECT_NE(layer->attachedImages.get(), images) << "clear gives the layer a new list";
  EXPECT_EQ(actor->parent(), nullptr) << "clear took the actor out of the container";
}

TEST_F(ListsByName, ASpritesAnimationsWrittenWithNoMapStayTheMapTheActorsRead) {
  auto sprite = scene.sprite(16, 16);
  const core::IntMap* animations = sprite->animations.get();
  for (const Dynamic& v : strangers()) core::setField(*sprite, "animations", v);
  EXPECT_EQ(sprite->animations.get(), animations);
  EXPECT_EQ(core::getField(*sprite, "width").toInt(), 16);
  auto actor = scene.place(scene.type(200, 4, sprite, 0), 0, 0);
  EXPECT_EQ(actor->cacheWidth, 16);
  sprite->unloadGraphics();
}

TEST_F(ListsByName, AMaskAScriptKeepsForgetsItsActorWhenTheActorGoes) {
  auto kept = make<mc::Hitbox>(4, 4);
  auto member = make<mc::Hitbox>(4, 4);
  auto other = at(0, 0, 4);
  {
    Actor::Args args;
    args.physicsMode = com::tessary::models::PhysicsMode::MINIMAL_PHYSICS;
    Ref<Actor> actor = Actor::create(args);
    core::setField(*kept, "parent", Dynamic(actor));
    auto list = make<mc::Masklist>(std::vector<Ref<mc::Mask>>{member}, actor.get());
    list->removeAt(0);  // a member taken out this way keeps its parent
    EXPECT_EQ(member->parent, actor.get());
    EXPECT_EQ(core::getField(*kept, "parent").asObject(), actor.get());
    list = nullptr;
    ASSERT_EQ(actor->refCount(), 1) << "the actor goes with this scope";
  }
  EXPECT_TRUE(core::getField(*kept, "parent").isNull());
  EXPECT_EQ(member->parent, nullptr);
  EXPECT_THROW(kept->collide(*other->HITBOX), core::ThrownString) << "a mask without a parent is refused";
  EXPECT_FALSE(other->HITBOX->collide(*kept));
}

TEST_F(ListsByName, EntriesOfAnotherKindAmongTheMembersArePassedOver) {
  Ref<Actor> mover = at(0, 0, 3), target = at(40, 0, 4);
  auto hit = make<mc::Hitbox>(10, 16, 0, 0, true, 3);
  auto list = make<mc::Masklist>(std::vector<Ref<mc::Mask>>{hit}, mover.get());
  mover->set_shape(list.get());
  Ref<core::Array> members = listAt(core::getField(*list, "_masks"));
  for (const Dynamic& v : strangers()) members->insert(0, v);
  EXPECT_EQ(mover->collide(4, 40, 0), target.get());
  // The count still says one member: the bounds are over the first entry,
  // which is no hitbox.
  list->update();
  EXPECT_EQ(list->_x, 100000);
  list->assignTo(mover.get());
  EXPECT_EQ(list->getMask(0), nullptr);
  list->removeAt(0);
  EXPECT_EQ(list->get_count(), 0);
  EXPECT_EQ(list->remove(hit.get()), hit.get());
  EXPECT_EQ(list->get_count(), 0) << "a count already spent stays at 0";
  EXPECT_EQ(hit->list, nullptr);
  list->removeAll();
  // remove built the members anew in the scratch list and swapped the two.
  Ref<core::Array> now = listAt(core::getField(*list, "_masks"));
  EXPECT_NE(now.get(), members.get());
  EXPECT_TRUE(now->empty());
  core::setField(*list, "_masks", Dynamic(7));
  EXPECT_EQ(listAt(core::getField(*list, "_masks")).get(), now.get()) << "a write that is no list is refused";

  // A list among its own members, pushed by name or added, is refused with a
  // thrown text instead of being followed round.
  now->push(Dynamic(list));
  EXPECT_THROW(mover->collide(4, 40, 0), core::ThrownString);
  EXPECT_THROW(list->collideMasklist(*list), core::ThrownString);
  now->clear();
  const Dynamic itself[] = {Dynamic(list)};
  EXPECT_THROW(core::callMethod(*list, "add", itself), core::ThrownString);
  auto outer = make<mc::Masklist>(std::vector<Ref<mc::Mask>>{list}, mover.get());
  EXPECT_THROW(list->add(outer.get()), core::ThrownString);
  EXPECT_EQ(mover->collide(4, 40, 0), nullptr);
}

}  // namespace
