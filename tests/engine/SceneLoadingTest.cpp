// The engine entering a scene over a data set: atlases, groups, the layer
// stack and its front, middle and back layers, placed actors with their
// stacking order and identifiers, joints, queued actors, and what a switch
// keeps.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "EngineFakes.h"
#include "TraceCapture.h"
#include "core/Reflect.h"
#include "core/ThrownString.h"
#include "box2D/dynamics/B2Body.h"
#include "box2D/dynamics/B2World.h"
#include "box2D/dynamics/joints/B2LineJoint.h"
#include "box2D/dynamics/joints/B2RevoluteJoint.h"
#include "graphics/transitions/Transition.h"
#include "io/zrf/actortype/ZrfActorType.h"
#include "io/zrf/scene/ZrfActorInstance.h"
#include "io/zrf/scene/ZrfScene.h"
#include "io/zrf/scene/layers/ZrfInteractiveLayer.h"
#include "io/zrf/scene/physics/ZrfHingeJoint.h"
#include "io/zrf/scene/physics/ZrfSlidingJoint.h"
#include "models/Actor.h"
#include "models/Region.h"
#include "models/actor/ActorType.h"
#include "models/actor/Group.h"
#include "models/scene/Layer.h"
#include "support/UnderSanitizer.h"
#include "zrf/io/ZrfDynamicList.h"
#include "zrf/io/ZrfList.h"
#include "zrfwriter/ZrfWriter.h"

namespace engine_test {
namespace {

namespace rz = com::tessary::io::zrf;
using com::tessary::models::Actor;
using com::tessary::models::actor::ActorType;
using com::tessary::models::scene::Layer;
using Writer = zrf::io::ZrfWriter;
using Fill = std::function<void(rz::scene::ZrfScene&, Writer&)>;

// Type 30 moves without collision; type 31 is a dynamic body.
std::function<core::Dynamic(Writer&)> actorType(int32_t id, int32_t mode) {
  return [=](Writer& w) {
    auto r = core::make<rz::actortype::ZrfActorType>(w);
    r->allocateNew();
    r->setId(id);
    r->setName("Type " + std::to_string(id));
    r->setSprite(-1);
    r->setGroupID(3);
    r->setPhysicsMode(mode);
    r->setBodyType(2);
    r->setMass(1);
    r->setEventSnippetID(-1);
    return core::Dynamic(r);
  };
}

void layers(rz::scene::ZrfScene& s, Writer& w, std::vector<int32_t> ids) {
  auto& list = s.createLayers(static_cast<int32_t>(ids.size()));
  for (size_t i = 0; i < ids.size(); ++i) {
    auto l = core::make<rz::scene::layers::ZrfInteractiveLayer>(w);
    l->allocateNew();
    l->setId(ids[i]);
    l->setName("L" + std::to_string(ids[i]));
    l->setOrder(static_cast<int32_t>(i));
    l->setOpacity(100);
    l->setBlendmode("normal");
    l->setScrollFactorX(1);
    l->setScrollFactorY(1);
    list.writeObject(core::Dynamic(l));
  }
}

struct Placement {
  int32_t id;
  int32_t type;
  int32_t order = -1;
};

void place(rz::scene::ZrfScene& s, int32_t layer, std::vector<Placement> placements) {
  auto& list = s.createActorInstances(static_cast<int32_t>(placements.size()));
  for (const Placement& p : placements) {
    auto& a = list.getNext<rz::scene::ZrfActorInstance>();
    a.setAid(p.id);
    a.setId(p.type);
    a.setScaleX(1);
    a.setScaleY(1);
    a.setZ(layer);
    a.setOrderInLayer(p.order);
    a.setX(10 * p.id);
    a.setY(20);
  }
}

class SceneLoadingTest : public EngineTest {
 protected:
  // The entered scene ends as a switch ends it: its actors, layers and bodies
  // hold one another until then.
  void TearDown() override {
    if (engine && engine->scene) engine->cleanup();
    EngineTest::TearDown();
  }
  // Scene 8 of the fill, entered by a fresh engine.
  void enter(const Fill& fill, std::vector<int32_t> sceneAtlases = {}) {
    set.scenes.push_back({8, "Eight"});
    set.resources.push_back(actorType(30, 2));
    set.resources.push_back(actorType(31, 0));
    set.sceneRecords.push_back({8, [=](rz::scene::ZrfScene& s, Writer& w) {
                                  s.setWidth(320);
                                  s.setHeight(200);
                                  s.setTileWidth(16);
                                  s.setTileHeight(16);
                                  s.setEventSnippetID(-1);
                                  auto& atlases = s.createAtlasMembers(static_cast<int32_t>(sceneAtlases.size()));
                                  for (int32_t id : sceneAtlases) atlases.writeInt(id);
                                  if (fill) fill(s, w);
                                }});
    set.write();
    resetModel();
    engine = core::make<Engine>(root);
    engine->switchScene(8);
    engine->enterScene();
  }
  Layer* layer(int32_t id) const { return engine->layers->get(id).as<Layer>(); }
  ActorType* type(int32_t id) const {
    return dynamic_cast<ActorType*>(com::tessary::Data::get().resource(id));
  }
  // The identifiers of the layer's actors from the back.
  std::vector<int32_t> stacking(int32_t layerID) const {
    std::vector<int32_t> ids;
    auto& box = *layer(layerID)->actorContainer;
    for (int32_t i = 0; i < box.numChildren(); ++i) ids.push_back(dynamic_cast<Actor&>(*box.getChildAt(i)).ID);
    return ids;
  }
};

TEST_F(SceneLoadingTest, LayersAreDrawnBackToFrontWithTheFrontMiddleAndBackLayers) {
  enter([](rz::scene::ZrfScene& s, Writer& w) { layers(s, w, {10, 11, 12, 13}); });
  // The scene's order 3 is drawn first.
  ASSERT_EQ(engine->master->numChildren(), 4);
  for (int32_t i = 0; i < 4; ++i) {
    auto* l = dynamic_cast<Layer*>(engine->master->getChildAt(i).get());
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->ID, 13 - i);
    EXPECT_EQ(l->order, i);
    EXPECT_EQ(engine->layersToDraw->get(i).as<Layer>(), l);
  }
  EXPECT_EQ(engine->bottomLayer.get(), layer(13));
  EXPECT_EQ(engine->middleLayer.get(), layer(11));
  EXPECT_EQ(engine->topLayer.get(), layer(10));
  EXPECT_EQ(engine->layersByName->get("L12").as<Layer>(), layer(12));
}

TEST_F(SceneLoadingTest, ASceneWithoutLayersGetsOneDefaultLayerThatIsAllThree) {
  enter(nullptr);
  Layer* only = layer(0);
  ASSERT_NE(only, nullptr);
  EXPECT_EQ(only->layerName, "default");
  EXPECT_EQ(only->order, 0);
  EXPECT_EQ(engine->topLayer.get(), only);
  EXPECT_EQ(engine->middleLayer.get(), only);
  EXPECT_EQ(engine->bottomLayer.get(), only);
  ASSERT_TRUE(only->tiles);
  EXPECT_EQ(only->tiles->numCols, 20);
  EXPECT_EQ(only->tiles->numRows, 12);
}

TEST_F(SceneLoadingTest, AtlasesFollowTheSceneAndTheRequests) {
  // Atlases 4 and 9 are every scene's; 5 is listed by scene 8 only.
  TraceCapture traces;
  enter(nullptr, {5});
  EXPECT_EQ(std::count(traces.lines.begin(), traces.lines.end(), "Load Atlas: 5"), 1);
  EXPECT_TRUE(engine->loadedAtlases->exists(5));
  traces.lines.clear();
  // Leaving for scene 3 unloads 5; a request to unload 9 wins over its
  // every-scene mark, and both request maps are emptied.
  engine->atlasesToUnload->set(9, core::Dynamic(9));
  engine->switchScene(3);
  engine->enterScene();
  EXPECT_EQ(traces.lines, (std::vector<std::string>{"Switching to scene 3", "Unload Atlas: 9", "Unload Atlas: 5"}));
  EXPECT_FALSE(engine->loadedAtlases->exists(5));
  EXPECT_FALSE(engine->loadedAtlases->exists(9));
  EXPECT_TRUE(engine->loadedAtlases->exists(4));
  EXPECT_EQ(engine->atlasesToLoad->size(), 0u);
  EXPECT_EQ(engine->atlasesToUnload->size(), 0u);
}

TEST_F(SceneLoadingTest, PlacedActorsKeepTheirStackingAndQueuedActorsTakeTheNextIdentifiers) {
  enter([](rz::scene::ZrfScene& s, Writer& w) {
    layers(s, w, {5});
    // Placed in the order 1, 2, 3, 0, which one swap per position would
    // stack as 55, 54, 57, 56.
    place(s, 5, {{54, 30, 1}, {55, 30, 2}, {56, 30, 3}, {57, 30, 0}});
  });
  EXPECT_EQ(stacking(5), (std::vector<int32_t>{57, 54, 55, 56}));
  EXPECT_EQ(engine->getActor(57)->layer.get(), layer(5));
  EXPECT_EQ(engine->nextID, 57);
  // A fresh group table with the Regions group of its own.
  auto* regions = engine->getGroup(-2);
  ASSERT_NE(regions, nullptr);
  EXPECT_EQ(regions->name, "Regions");
  EXPECT_EQ(engine->getGroup(-1000), nullptr);
  Actor* first = engine->createActorOfType(type(30), 0, 0, 5);
  Actor* second = engine->createActorOfType(type(30), 0, 0, 5);
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->ID, 58);
  EXPECT_EQ(second->ID, 59);
  EXPECT_EQ(engine->getGroup(-1000, first)->ID, 3);
}

// An actor without a valid place, none (-1) or one past the last, keeps its
// position among the others; moved to the back or the front instead, the
// stacking would differ.
TEST_F(SceneLoadingTest, AnActorWithoutAValidPlaceKeepsItsPosition) {
  enter([](rz::scene::ZrfScene& s, Writer& w) {
    layers(s, w, {5});
    place(s, 5, {{54, 30, 2}, {55, 30, -1}, {56, 30, 0}, {57, 30, 9}, {58, 30, 4}});
  });
  EXPECT_EQ(stacking(5), (std::vector<int32_t>{56, 55, 54, 57, 58}));
}

// The world keeps the scene's gravity after the load returns: a placed body
// falls at it over steps that reuse the load's stack.
TEST_F(SceneLoadingTest, ThePlacedBodiesFallAtTheScenesGravity) {
  enter([](rz::scene::ZrfScene& s, Writer& w) {
    s.setGravityY(120);
    layers(s, w, {5});
    place(s, 5, {{1, 31}});
  });
  ASSERT_TRUE(engine->world && engine->world->getGravity());
  Actor* body = engine->allActors->get(1).as<Actor>();
  ASSERT_TRUE(body);
  body->makeAlwaysSimulate(true);
  for (int i = 0; i < 10; ++i) engine->update(10);
  EXPECT_DOUBLE_EQ(engine->world->getGravity()->y, 120);
  EXPECT_NEAR(body->getYVelocity(), 12, 1e-6);
}

TEST_F(SceneLoadingTest, JointsJoinThePlacedBodiesInPhysicsUnits) {
  TraceCapture traces;
  enter([](rz::scene::ZrfScene& s, Writer& w) {
    layers(s, w, {5});
    place(s, 5, {{1, 31}, {2, 31}});
    auto& joints = s.createJoints(3);
    auto hinge = core::make<rz::scene::physics::ZrfHingeJoint>(w);
    hinge->allocateNew();
    hinge->setId(8);
    hinge->setActor1(1);
    hinge->setActor2(2);
    hinge->setMotor(true);
    hinge->setSpeed(2);
    joints.writeObject(core::Dynamic(hinge));
    auto line = core::make<rz::scene::physics::ZrfSlidingJoint>(w);
    line->allocateNew();
    line->setId(9);
    line->setActor1(1);
    line->setActor2(2);
    line->setLimit(true);
    line->setLower(-50);
    line->setUpper(50);
    line->setX(1);
    joints.writeObject(core::Dynamic(line));
    auto missing = core::make<rz::scene::physics::ZrfHingeJoint>(w);
    missing->allocateNew();
    missing->setId(10);
    missing->setActor1(1);
    missing->setActor2(77);
    joints.writeObject(core::Dynamic(missing));
  });
  auto* hinge = engine->joints->get(8).as<box2D::dynamics::joints::B2RevoluteJoint>();
  auto* line = engine->joints->get(9).as<box2D::dynamics::joints::B2LineJoint>();
  ASSERT_TRUE(hinge && line);
  EXPECT_EQ(hinge->getMotorSpeed(), -2);
  EXPECT_DOUBLE_EQ(line->getLowerLimit(), -5);
  EXPECT_DOUBLE_EQ(line->getUpperLimit(), 5);
  EXPECT_FALSE(engine->joints->exists(10));
  EXPECT_EQ(std::count(traces.lines.begin(), traces.lines.end(), "Joint 10 skipped"), 1);
  int inWorld = 0;
  for (auto* j = engine->world->getJointList(); j; j = j->getNext()) ++inWorld;
  EXPECT_EQ(inWorld, 2);
}

TEST_F(SceneLoadingTest, ActorsStepBetweenActorLayersAndRoundTripThroughTheHud) {
  enter([](rz::scene::ZrfScene& s, Writer& w) {
    layers(s, w, {10, 11, 12});  // drawn 12, 11, 10
    place(s, 11, {{1, 31}});
  });
  Actor* a = engine->getActor(1);
  ASSERT_TRUE(a && a->body);
  struct Step {
    const char* name;
    void (Engine::*move)(Actor*);
    int32_t layer;
  };
  for (const Step& step : {Step{"backward", &Engine::sendBackward, 12}, Step{"backward at the back", &Engine::sendBackward, 12},
                           Step{"forward", &Engine::bringForward, 11}, Step{"to the front", &Engine::bringToFront, 10},
                           Step{"forward at the front", &Engine::bringForward, 10}, Step{"to the back", &Engine::sendToBack, 12}}) {
    (engine.get()->*step.move)(a);
    EXPECT_EQ(a->layer->ID, step.layer) << step.name;
  }
  EXPECT_EQ(stacking(12), std::vector<int32_t>{1});
  engine->moveActorToLayer(a, engine->hudLayer.get());
  EXPECT_TRUE(a->isHUD);
  EXPECT_TRUE(a->body->isAlwaysActive());
  EXPECT_EQ(a->cachedLayer.get(), layer(12));
  engine->bringToFront(a);  // a HUD actor stays
  EXPECT_EQ(a->layer.get(), engine->hudLayer.get());
  engine->moveActorToLayer(a, a->cachedLayer.get());
  EXPECT_FALSE(a->isHUD);
  EXPECT_EQ(a->body->isAlwaysActive(), a->alwaysSimulate);
  EXPECT_EQ(a->cachedLayer, nullptr);
  EXPECT_EQ(a->layer.get(), layer(12));
  EXPECT_EQ(engine->hudLayer->actorContainer->numChildren(), 0);
}

// The region tables keep what the create calls hand back: with a table a
// script wrote null, each refuses with a thrown text rather than handing out
// a region or terrain piece freed on return.
TEST_F(SceneLoadingTest, RegionsAreRefusedWithoutTheTableThatKeepsThem) {
  enter([](rz::scene::ZrfScene& s, Writer& w) { layers(s, w, {5}); });
  core::setField(*engine, core::Name("regions"), core::Dynamic());
  core::setField(*engine, core::Name("terrainRegions"), core::Dynamic());
  const core::Dynamic box[] = {core::Dynamic(0), core::Dynamic(0), core::Dynamic(10), core::Dynamic(10)};
  const core::Dynamic circle[] = {core::Dynamic(0), core::Dynamic(0), core::Dynamic(10)};
  for (const char* name : {"createBoxRegion", "createBoxTerrainRegion"})
    EXPECT_THROW(core::callMethod(*engine, core::Name(name), box), core::ThrownString) << name;
  for (const char* name : {"createCircularRegion", "createCircularTerrainRegion"})
    EXPECT_THROW(core::callMethod(*engine, core::Name(name), circle), core::ThrownString) << name;
}

// An engine made by name has no actor tables until it begins a scene: placing
// the scene's actors, or one of a type, is refused with a thrown text.
TEST_F(SceneLoadingTest, AnEngineMadeByNameRefusesToMakeActorsWithoutItsTables) {
  enter([](rz::scene::ZrfScene& s, Writer& w) {
    layers(s, w, {5});
    place(s, 5, {{1, 30}});
  });
  const core::Ref<core::Object> made = Engine::staticClass().createEmptyInstance();
  core::setField(*made, core::Name("scene"), core::Dynamic(engine->scene));
  EXPECT_THROW(core::callMethod(*made, core::Name("loadActors"), {}), core::ThrownString);
  const core::Dynamic at[] = {core::Dynamic(core::Ref<core::Object>(type(30))), core::Dynamic(0), core::Dynamic(0),
                              core::Dynamic(5)};
  EXPECT_THROW(core::callMethod(*made, core::Name("createActorOfType"), at), core::ThrownString);
}

// The clean-up destroys the scene's actors through the engine's actor tables:
// written by name with no table, they keep theirs, so the actors (which hold
// their engine, layer and body in cycles) still go at the switch.
TEST_F(SceneLoadingTest, TheActorTablesTakeOnlyATableByNameSoTheCleanUpReachesTheActors) {
  enter([](rz::scene::ZrfScene& s, Writer& w) {
    layers(s, w, {5});
    place(s, 5, {{1, 30}, {2, 31}});
  });
  const core::Ref<Actor> placed[] = {core::Ref<Actor>(engine->getActor(1)), core::Ref<Actor>(engine->getActor(2))};
  ASSERT_TRUE(placed[0] && placed[1]);
  for (const char* name : {"allActors", "actorsOfType", "recycledActorsOfType"}) {
    core::Ref<core::IntMap>& table = name[0] == 'a' ? (name[1] == 'l' ? engine->allActors : engine->actorsOfType)
                                                    : engine->recycledActorsOfType;
    const core::Ref<core::IntMap> kept = table;
    ASSERT_TRUE(kept) << name;
    for (const core::Dynamic& v : {core::Dynamic(), core::Dynamic(core::make<core::Array>()), core::Dynamic(3)}) {
      core::setField(*engine, core::Name(name), v);
      EXPECT_EQ(table.get(), kept.get()) << name;
    }
    const auto other = core::make<core::IntMap>();
    core::setField(*engine, core::Name(name), core::Dynamic(other));
    EXPECT_EQ(table.get(), other.get()) << name << ": a table of its kind is taken";
    core::setField(*engine, core::Name(name), core::Dynamic(kept));
  }
  engine->cleanup();
  for (const auto& actor : placed) EXPECT_TRUE(actor->destroyed) << actor->ID;
}

// The group tables too: the clean-up reaches the groups' members (the tile
// layers' terrain actors among them) through them.
TEST_F(SceneLoadingTest, TheGroupTablesTakeOnlyATableByName) {
  enter([](rz::scene::ZrfScene& s, Writer& w) {
    layers(s, w, {5});
    place(s, 5, {{1, 30}});
  });
  const core::Ref<Actor> placed(engine->getActor(1));
  ASSERT_TRUE(placed);
  for (const char* name : {"groups", "reverseGroups"}) {
    const core::Dynamic kept = core::getField(*engine, core::Name(name));
    ASSERT_TRUE(kept.asObject()) << name;
    for (const core::Dynamic& v : {core::Dynamic(), core::Dynamic(core::make<core::Array>()), core::Dynamic(3)}) {
      core::setField(*engine, core::Name(name), v);
      EXPECT_EQ(core::getField(*engine, core::Name(name)).asObject(), kept.asObject()) << name;
    }
  }
  engine->cleanup();
  EXPECT_TRUE(placed->destroyed);
}

// A scene loaded by name over one not cleaned up ends the old one first: its
// actors go (a tween under way included), the steps after run, and the new
// scene's actors are the only ones in the tables.
TEST_F(SceneLoadingTest, ASceneLoadedByNameOverAnotherEndsTheOldOneFirst) {
  enter([](rz::scene::ZrfScene& s, Writer& w) {
    layers(s, w, {5});
    place(s, 5, {{1, 30}, {2, 31}});
  });
  const core::Ref<Actor> old[] = {core::Ref<Actor>(engine->getActor(1)), core::Ref<Actor>(engine->getActor(2))};
  ASSERT_TRUE(old[0] && old[1] && old[1]->body);
  old[1]->moveTo(old[1]->getX() + 400, old[1]->getY(), 1000);
  const core::Dynamic id(8);
  core::callMethod(*engine, core::Name("loadScene"), core::Args(&id, 1));
  for (const auto& actor : old) {
    EXPECT_TRUE(actor->destroyed) << actor->ID;
    EXPECT_NE(engine->getActor(actor->ID), actor.get()) << actor->ID;
  }
  EXPECT_EQ(engine->allActors->size(), 2u);
  EXPECT_NO_THROW(for (int i = 0; i < 3; ++i) engine->update(10));
}

TEST_F(SceneLoadingTest, ASwitchKeepsQueuedActorsAndGameAttributesAndLetsTheOldSceneGo) {
  enter([](rz::scene::ZrfScene& s, Writer& w) {
    layers(s, w, {5});
    place(s, 5, {{1, 30}, {2, 31}});
  });
  core::Ref<Actor> old(engine->getActor(2));
  core::Ref<Layer> oldLayer(layer(5));
  engine->setGameAttribute("life", core::Dynamic(3));
  engine->createActorInNextScene(type(30), 40, 50, 0);
  namespace b = com::tessary::behavior;
  core::Ref<com::tessary::models::Region> region(engine->createBoxRegion(0, 0, 10, 10));
  b::Script::lastCreatedRegion = region;
  b::Script::lastCreatedActor = old;
  engine->switchScene(3);
  engine->enterScene();
  EXPECT_EQ(engine->getGameAttribute("life").toInt(), 3);
  // The old scene's last-made region goes with it; the last actor is the
  // queued one, made after the clean-up let go of the old scene's.
  EXPECT_FALSE(b::Script::lastCreatedRegion);
  ASSERT_EQ(engine->allActors->size(), 1u);
  Actor* queued = engine->getActor(1);
  ASSERT_NE(queued, nullptr);
  EXPECT_EQ(queued->type.get(), type(30));
  EXPECT_TRUE(engine->actorsToCreateInNextScene->empty());
  EXPECT_EQ(b::Script::lastCreatedActor.get(), queued);
  // The old scene's actors are destroyed and off their layer, which only the
  // three layer fields may still hold.
  EXPECT_TRUE(old->destroyed);
  EXPECT_EQ(oldLayer->actorContainer->numChildren(), 0);
  EXPECT_EQ(oldLayer->parent(), nullptr);
  EXPECT_NE(engine->topLayer.get(), oldLayer.get());
}

// The anonymous resident size, in KiB, from the process's status.
[[maybe_unused]] long residentAnonKb() {
  long kb = -1;
  if (FILE* f = std::fopen("/proc/self/status", "r")) {
    char line[256];
    while (std::fgets(line, sizeof line, f))
      if (std::strncmp(line, "RssAnon:", 8) == 0) kb = std::atol(line + 8);
    std::fclose(f);
  }
  return kb;
}

TEST_F(SceneLoadingTest, EnteringASceneHandsTheHeapsFreePagesBackToTheSystem) {
#ifdef DD_UNDER_ASAN
  GTEST_SKIP() << "the sanitizer's allocator keeps its own freed blocks";
#else
  enter(nullptr);
  // 16 MiB freed inside the heap, under a block still held: nothing the
  // allocator gives back by itself when its top is trimmed.
  std::vector<char*> blocks;
  for (int i = 0; i < 257; ++i) {
    auto* b = static_cast<char*>(std::malloc(64 << 10));
    std::memset(b, 1, 64 << 10);
    blocks.push_back(b);
  }
  // The last block is the one kept: of their size, it comes from the heap's top.
  char* fence = blocks.back();
  blocks.pop_back();
  for (char* b : blocks) std::free(b);
  const long before = residentAnonKb();
  ASSERT_GT(before, 0);
  engine->switchScene(8);
  engine->enterScene();
  const long after = residentAnonKb();
  std::free(fence);
  EXPECT_LT(after, before - 12 * 1024) << before << " KiB resident before the entry, " << after << " after";
#endif
}

}  // namespace
}  // namespace engine_test
