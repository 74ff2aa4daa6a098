// The actor calls: creating, finding and recycling actors, continuous
// collision (bullet bodies and the world's sweep) with a physics world and
// without one, images shown on actors, and the drawing of actors' drawing
// listeners on their layer.

#include <gtest/gtest.h>

#include <cmath>

#include "ScriptFixture.h"
#include "behavior/Script.h"
#include "box2D/dynamics/B2Body.h"
#include "box2D/dynamics/B2World.h"
#include "core/Array.h"
#include "core/Class.h"
#include "engine/Data.h"
#include "engine/Engine.h"
#include "engine/TraceCapture.h"
#include "graphics/BitmapAnimation.h"
#include "graphics/BitmapWrapper.h"
#include "graphics/G.h"
#include "models/scene/Layer.h"
#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/display/BlendMode.h"
#include "platform/display/Sprite.h"
#include "utils/LazyIntMap.h"
#include "utils/PointObject.h"
#include "models/actor/ActorType.h"
#include "models/actor/Group.h"
#include "support/SceneBuilder.h"

namespace scripttest {
namespace {

using box2D::dynamics::B2World;
using com::tessary::behavior::Script;

namespace ms = com::tessary::models::scene;
using com::tessary::Engine;
using com::tessary::graphics::BitmapWrapper;
using com::tessary::graphics::G;
using platform::display::BitmapData;

// Calls a static of Script by name.
core::Dynamic call(const std::string& name, std::initializer_list<core::Dynamic> args) {
  // Takes the by-name route with Dynamic arguments, so a test can pass values the typed calls
  // would not accept as they stand. An unknown name throws, which fails the test and says which
  // name was missing.
  const core::StaticMember* s = Script::staticClass().findStatic(core::Name(name));
  if (!s || !s->function) throw std::runtime_error("no static call " + name);
  std::vector<core::Dynamic> a(args);
  return s->function->call(a);
}

// Each test builds its own scene and points Script::engine at that scene's engine before making
// any script call.
class ActorCallsTest : public ::testing::Test {
 protected:
  void TearDown() override {
    // The scene lives only in the test body, while Script's statics and the sweep flag are
    // process-wide, so both are put back before the next test.
    Script::resetStatics();
    B2World::m_continuousPhysics = true;
  }
  // An interactive layer without tiles, in front of the scene's others.
  static core::Ref<ms::Layer> addLayer(scenebuilder::Scene& scene, int32_t id) {
    auto layer = core::make<ms::Layer>(id, "layer" + std::to_string(id), 0, 1, 1, 1,
                                       platform::display::BlendMode::Normal, nullptr);
    // The index equals the current layer count, so the layer goes in after the last one. The layer
    // added last is therefore the top layer, which the tests below rely on.
    scene.engine().insertLayer(layer, scene.engine().getNumberOfLayers());
    return layer;
  }
  static core::Ref<BitmapWrapper> wrapper() {
    // Every call makes a new opaque red 4 by 4 image, so two wrappers can sit on different parents
    // without sharing a bitmap.
    return core::make<BitmapWrapper>(
        core::make<platform::display::Bitmap>(BitmapData::create(4, 4, true, 0xFFFF0000u)));
  }
};

TEST_F(ActorCallsTest, TheCreatingCallsHandOutTheLastCreatedActor) {
  scenebuilder::Scene scene;
  Script::engine = &scene.engine();
  auto bottom = addLayer(scene, 1);
  auto top = addLayer(scene, 2);
  auto type = scene.type(5, 3, scene.sprite(32, 32));
  engine_test::TraceCapture traces;

  auto made = Script::createActor(type, 10.7, 20, 1);
  ASSERT_TRUE(made);
  EXPECT_EQ(made->layer, bottom) << "a layer identifier";
  EXPECT_EQ(Script::getLastCreatedActor(), made);

  // No layer answers to 5, so the call traces both messages and falls back to the top layer, the
  // one added last.
  auto five = Script::createRecycledActor(type, 0, 0, 5);
  ASSERT_TRUE(five);
  EXPECT_TRUE(traces.has("Layer order identifier \"5\" is not FRONT, MIDDLE, or BACK."));
  EXPECT_TRUE(traces.has("Assuming top layer"));
  EXPECT_EQ(five->layer, top);
  EXPECT_EQ(Script::getLastCreatedActor(), five);
  // BACK is a position, not an identifier: the engine's rearmost layer is expected, not the local
  // bottom, which was inserted in front of the layers already there.
  EXPECT_EQ(Script::createRecycledActor(type, 0, 0, Script::BACK)->layer, scene.engine().bottomLayer)
      << "a layer position";
  EXPECT_EQ(Script::createRecycledActorOnLayer(type, 0, 0, bottom)->layer, bottom);
  EXPECT_EQ(Script::createRecycledActorOnLayer(type, 0, 0, nullptr)->layer, top) << "no layer: the top one";

  // A revived actor is the last created, though the engine made none.
  auto pooled = scene.place(type, 0, 0);
  Script::recycleActor(pooled);
  // Makes some other actor the last created, so the check on pooled below can pass only if
  // reviving it records it.
  Script::createActor(type, 0, 0, 1);
  auto revived = call("createRecycledActor", {core::Dynamic(type), core::Dynamic(40), core::Dynamic(0),
                                              core::Dynamic(Script::FRONT)});
  EXPECT_EQ(revived.as<com::tessary::models::Actor>(), pooled.get());
  EXPECT_EQ(Script::lastCreatedActor, pooled);
  // The engine's own reuse hands the actor out and leaves the last created
  // alone; only a new actor made for want of a pooled one is recorded.
  Script::recycleActor(pooled);
  // Puts a known actor in place first: if the engine's reuse recorded anything, five would be
  // gone.
  Script::lastCreatedActor = five;
  EXPECT_EQ(scene.engine().getRecycledActorOfType(type.get(), 0, 0, Script::FRONT), pooled.get());
  EXPECT_EQ(Script::lastCreatedActor, five);
  // The call before took the only pooled actor of this type, so this one has to make a new actor,
  // and that one is recorded.
  com::tessary::models::Actor* fresh = scene.engine().getRecycledActorOfTypeOnLayer(type.get(), 0, 0, bottom->ID);
  EXPECT_NE(fresh, pooled.get());
  EXPECT_EQ(Script::lastCreatedActor.get(), fresh);

  // A null type gives null, traced, and null is the last created.
  traces.lines.clear();
  for (const char* name : {"createActor", "createRecycledActor", "createRecycledActorOnLayer"}) {
    // Reset for each name, so the null found afterwards comes from this call and not from the one
    // before it.
    Script::lastCreatedActor = five;
    EXPECT_TRUE(call(name, {core::Dynamic(), core::Dynamic(0), core::Dynamic(0), core::Dynamic()}).isNull())
        << name;
    EXPECT_EQ(Script::lastCreatedActor, nullptr) << name;
  }
  // Three calls with one message each make 3. Lines are compared whole, so other traces do not
  // count.
  int nullTypes = 0;
  for (const auto& line : traces.lines)
    nullTypes += line == "Tried to create actor with null or invalid type.";
  EXPECT_EQ(nullTypes, 3);
}

TEST_F(ActorCallsTest, ImagesShownOnAnActorFollowItAndLeaveItsListWhenTheyMove) {
  scenebuilder::Scene scene;
  Script::engine = &scene.engine();
  auto type = scene.type(5, 3, scene.sprite(32, 32));
  auto actor = scene.place(type, 0, 0), other = scene.place(type, 100, 0);
  // The actor's own frame: drawing on it changes what the actor shows.
  ASSERT_TRUE(Script::getImageForActor(actor));
  EXPECT_EQ(Script::getImageForActor(actor), actor->currAnimation->bitmapData());
  EXPECT_EQ(Script::getImageForActor(nullptr), nullptr);

  // The two images show both placements: without a position the image becomes the last child,
  // above the actor's own frame, while BACK puts it at child 0, beneath the frame.
  auto front = wrapper(), back = wrapper();
  Script::attachImageToActor(front, actor, 3, 4);
  Script::attachImageToActor(back, actor, 0, 0, Script::BACK);
  EXPECT_EQ(front->parent(), actor.get());
  EXPECT_EQ(actor->getChildIndex(front.get()), actor->numChildren() - 1);
  EXPECT_EQ(actor->getChildIndex(back.get()), 0);
  // The anchor changes together with the parent: this actor's now, the other actor's after the
  // move, and one at 0,0 once the image is removed.
  EXPECT_EQ(front->cacheParentAnchor, actor->cacheAnchor);
  EXPECT_EQ(front->imgX, 3);
  EXPECT_EQ(front->imgY, 4);
  EXPECT_TRUE(actor->attachedImages->contains(core::Dynamic(front)));

  // Moved to another actor, it is on that one's list only, and the first
  // actor's recycling leaves it where it is.
  Script::attachImageToActor(front, other, 1, 1);
  EXPECT_FALSE(actor->attachedImages->contains(core::Dynamic(front)));
  EXPECT_TRUE(other->attachedImages->contains(core::Dynamic(front)));
  Script::recycleActor(actor);
  EXPECT_EQ(front->parent(), other.get());
  EXPECT_EQ(front->cacheParentAnchor, other->cacheAnchor);

  Script::removeImage(front);
  EXPECT_EQ(front->parent(), nullptr);
  EXPECT_FALSE(other->attachedImages->contains(core::Dynamic(front)));
  EXPECT_EQ(front->cacheParentAnchor->x, 0);
  EXPECT_EQ(front->cacheParentAnchor->y, 0);
  // Removing an image twice, removing null and attaching to a null actor must all pass quietly;
  // the parent that stays null shows that the last call attached nothing.
  Script::removeImage(front);
  Script::removeImage(nullptr);
  Script::attachImageToActor(front, nullptr, 0, 0);
  EXPECT_EQ(front->parent(), nullptr);
}

// The pixels drawn on a layer's overlay.
core::Ref<BitmapData> overlayPixels(const ms::Layer& layer) {
  // Starts fully transparent and draws the overlay without a matrix, so a pixel's position here is
  // its position on the overlay and 0 means nothing was drawn there.
  auto img = BitmapData::create(300, 200, true, 0);
  img->draw(*layer.overlay);
  return img;
}

TEST_F(ActorCallsTest, AnActorsDrawingListenerDrawsOnItsLayerFromItsPosition) {
  scenebuilder::Scene scene;
  Engine& engine = scene.engine();
  Script::engine = &engine;
  auto layer = addLayer(scene, 1), elsewhere = addLayer(scene, 2);
  auto type = scene.type(5, 3, scene.sprite(32, 32));
  auto actor = scene.place(type, 100, 50), offLayers = scene.place(type, 0, 0);
  engine.moveActorToLayer(actor.get(), layer.get());
  // Leaves this actor alive but on no layer. Its listener would add a line to seen, so the
  // comparison after the draw fails if it is ever called.
  engine.removeActorFromLayer(offLayers.get(), offLayers->layer.get());
  ASSERT_TRUE(engine.g);
  G& g = *engine.g;
  std::vector<std::string> seen;
  // The lambda captures the test's locals by reference, which holds because the only draw happens
  // while they are still in scope.
  actor->whenDrawingListeners->push(core::Dynamic(core::Function::make([&](core::Args a) {
    EXPECT_EQ(core::arg(a, 0).as<G>(), &g);
    // Records the drawing state as it is on entry, before the calls below redirect it: target,
    // actor mode, current actor and origin.
    seen.push_back(std::string(g.graphics == layer->overlay ? "overlay" : "other") +
                   (g.drawActor ? " actor" : "") + (g.actor == actor ? " self" : "") + " at " +
                   std::to_string(int(g.x)) + "," + std::to_string(int(g.y)));
    // The drawing layer calls redirect what follows within the listener.
    Script::setDrawingLayerToSceneLayer();
    EXPECT_EQ(g.graphics, engine.transitionLayer);
    Script::setDrawingLayer(elsewhere);
    EXPECT_EQ(g.graphics, elsewhere->overlay);
    Script::setDrawingLayer(nullptr);
    EXPECT_EQ(g.graphics, elsewhere->overlay) << "no layer: nothing changes";
    // The target has to return to the actor's own layer before drawImage, or the frame would land
    // on elsewhere, which is checked to be empty at the end.
    Script::setDrawingLayerToActorLayer(actor);
    EXPECT_EQ(g.graphics, layer->overlay);
    actor->drawImage(&g);
    return core::Dynamic();
  })));
  offLayers->whenDrawingListeners->push(core::Dynamic(core::Function::make([&](core::Args) {
    seen.push_back("an actor on no layer");
    return core::Dynamic();
  })));
  engine.draw();
  // A single entry shows that the listener ran once, already set up for the actor's layer and
  // position, and that the actor without a layer was skipped.
  EXPECT_EQ(seen, std::vector<std::string>{"overlay actor self at 100,50"});
  auto pixels = overlayPixels(*layer);
  // The 32 by 32 frame at 100,50 covers x 100 to 131 and y 50 to 81. The points 101,51 and 130,80
  // lie just inside opposite corners, while x 99 and x 133 lie outside its left and right sides.
  EXPECT_EQ(pixels->getPixel32(101, 51), 0xFF3070C0u) << "the frame at the actor's place";
  EXPECT_EQ(pixels->getPixel32(130, 80), 0xFF3070C0u);
  EXPECT_EQ(pixels->getPixel32(99, 51), 0u);
  EXPECT_EQ(pixels->getPixel32(133, 51), 0u);
  EXPECT_TRUE(overlayPixels(*elsewhere)->getPixel32(101, 51) == 0u);
  EXPECT_EQ(Script::getCamera(), engine.camera);
}

TEST_F(ActorCallsTest, AFrameTurnedEitherWayIsDrawnAboutItsCentre) {
  scenebuilder::Scene scene;
  Engine& engine = scene.engine();
  Script::engine = &engine;
  auto layer = addLayer(scene, 1);
  // A minimal-physics actor turns at once, without a body to step.
  auto type = scene.type(5, 3, scene.sprite(32, 32), 2);
  auto actor = scene.place(type, 100, 50);
  engine.moveActorToLayer(actor.get(), layer.get());
  actor->whenDrawingListeners->push(core::Dynamic(core::Function::make([&](core::Args) {
    actor->drawImage(engine.g.get());
    return core::Dynamic();
  })));
  // Turned either way, and with the camera moved, the whole frame is drawn
  // about its centre's place on the screen (give or take the turned offset
  // of its one-pixel transparent border, under 1.4 pixels).
  struct Case {
    double degrees, cameraX, cameraY;
  } cases[] = {{30, 0, 0}, {-30, 0, 0}, {30, 40, 20}, {-30, 40, 20}};
  for (const Case& c : cases) {
    Engine::cameraX = c.cameraX;
    Engine::cameraY = c.cameraY;
    // setAngle takes radians, while realAngle is compared in degrees: 30 becomes about 0.5236 here
    // and must read back as 30.
    actor->setAngle(c.degrees * 0.01745329251994278);
    // No engine step runs in this loop, so the drawing matrix is brought up to date by hand after
    // the turn.
    actor->updateDrawingMatrix();
    ASSERT_NEAR(actor->realAngle, c.degrees, 1e-9);
    // All four cases draw on the same overlay, so the pixel count below also shows that each draw
    // replaces the last; leftovers from another angle or camera position would push it over the
    // limit.
    engine.draw();
    auto pixels = overlayPixels(*layer);
    // Averages the centres of all pixels with any alpha, hence the 0.5, to find the middle of what
    // was drawn.
    double sx = 0, sy = 0, n = 0;
    for (int y = 0; y < 200; ++y)
      for (int x = 0; x < 300; ++x)
        if (pixels->getPixel32(x, y) >> 24) sx += x + 0.5, sy += y + 0.5, ++n;
    // Turning keeps the area, so about 32 * 32 = 1024 pixels are expected. The margin of 40 allows
    // for partly covered edge pixels, while clipped corners would lower the count.
    EXPECT_NEAR(n, 32 * 32, 40) << c.degrees << " with the camera at " << c.cameraX
                                << ": the whole frame, unclipped";
    // The centre is 100 + 16 = 116 across and 50 + 16 = 66 down, less the camera: 76 and 46 with
    // the camera at 40,20. Turning about the frame's corner instead would shift it by about 11.7
    // pixels, far beyond the tolerance.
    EXPECT_NEAR(sx / n, 116 - c.cameraX, 1.5) << c.degrees << " with the camera at " << c.cameraX;
    EXPECT_NEAR(sy / n, 66 - c.cameraY, 1.5) << c.degrees << " with the camera at " << c.cameraX;
  }
  // The camera position is static, so the last case's 40,20 would otherwise outlive this test.
  Engine::cameraX = Engine::cameraY = 0;
}

TEST_F(ActorCallsTest, TheSweepEndsWithTheLastBullet) {
  scenebuilder::Scene scene;
  Script::engine = &scene.engine();
  auto type = scene.type(5, 3, scene.sprite(32, 32));
  auto first = scene.place(type, 0, 0), second = scene.place(type, 100, 0);
  // Starts from off, so the flag can be on afterwards only because the call switched it on.
  B2World::m_continuousPhysics = false;
  Script::makeActorNotPassThroughTerrain(nullptr);
  EXPECT_TRUE(B2World::m_continuousPhysics) << "a null actor still switches the sweep on";
  Script::makeActorNotPassThroughTerrain(first);
  Script::makeActorNotPassThroughTerrain(second);
  EXPECT_TRUE(first->body->isBullet());
  EXPECT_TRUE(second->body->isBullet());
  // Clearing one actor must leave the world's sweep on as long as another body is still a bullet.
  Script::makeActorPassThroughTerrain(first);
  EXPECT_FALSE(first->body->isBullet());
  EXPECT_TRUE(B2World::m_continuousPhysics) << "the second is still a bullet";
  Script::makeActorPassThroughTerrain(nullptr);
  EXPECT_TRUE(B2World::m_continuousPhysics);
  // Takes away the last bullet, and only then does the flag go off; the null call before it
  // changed nothing.
  Script::makeActorPassThroughTerrain(second);
  EXPECT_FALSE(B2World::m_continuousPhysics);
}

TEST_F(ActorCallsTest, LiveActorsByIdentifierTypeAndGroupAndRecycling) {
  scenebuilder::Scene scene;
  Script::engine = &scene.engine();
  auto type = scene.type(5, 3, scene.sprite(32, 32));
  auto actor = scene.place(type, 0, 0);
  EXPECT_EQ(Script::getActor(actor->ID), actor);
  EXPECT_EQ(Script::getActor(424242), nullptr);
  ASSERT_TRUE(Script::getActorsOfType(type));
  EXPECT_TRUE(Script::getActorsOfType(type)->contains(core::Dynamic(actor)));
  // 3 is the group given to scene.type above, so the group is found by the same number.
  ASSERT_TRUE(Script::getActorGroup(3));
  EXPECT_EQ(Script::getActorGroup(3)->ID, 3);
  EXPECT_EQ(Script::getActorGroup(999), nullptr);
  // A null actor is ignored; the real one then moves to the pool kept for its type.
  Script::recycleActor(nullptr);
  Script::recycleActor(actor);
  auto pool = scene.engine().getRecycledActorsOfType(type.get());
  ASSERT_TRUE(pool);
  EXPECT_TRUE(pool->contains(core::Dynamic(actor)));
  // Starts capturing only here, so the message found can come only from the type lookup.
  engine_test::TraceCapture traces;
  EXPECT_EQ(Script::getActorType(424242), nullptr);
  EXPECT_TRUE(traces.has("Error: resource with id 424242 doesn't exist."));
}

TEST_F(ActorCallsTest, WithoutAWorldOnlySimpleCollisionActorsChange) {
  scenebuilder::Options noWorld;
  noWorld.physics = false;
  scenebuilder::Scene scene(noWorld);
  Script::engine = &scene.engine();
  // The last argument of scene.type sets the physics mode: 1 for simple collision here, 2 for
  // minimal physics on the next line.
  auto simple = scene.place(scene.type(5, 3, scene.sprite(32, 32), 1), 0, 0);
  auto minimal = scene.place(scene.type(6, 3, scene.sprite(32, 32), 2), 50, 0);
  // Off from the start, so finding it still off shows that neither call touched the world flag;
  // only the simple actor's own field changes.
  B2World::m_continuousPhysics = false;
  Script::makeActorNotPassThroughTerrain(simple);
  Script::makeActorNotPassThroughTerrain(minimal);
  EXPECT_TRUE(simple->continuousCollision);
  EXPECT_FALSE(minimal->continuousCollision);
  EXPECT_FALSE(B2World::m_continuousPhysics) << "no world to sweep";
  Script::makeActorPassThroughTerrain(simple);
  EXPECT_FALSE(simple->continuousCollision);
}

// Uses the shared script fixture, because its test needs an engine that can enter another scene.
class NextSceneActorsTest : public ScriptTest {};

TEST_F(NextSceneActorsTest, AnActorForTheNextSceneIsTheLastCreatedOnceThatSceneLoads) {
  auto type = core::make<com::tessary::models::actor::ActorType>(
      700, 0, "Crate", 3, -1, core::make<core::StringMap>(), scenebuilder::Scene::bodyDef(), 0, true, true,
      false);
  // Puts the type among the loaded resources under its own identifier, 700, the number the new
  // actor's typeID is checked against.
  com::tessary::Data::get().resources->set(type->ID, core::Dynamic(type));
  auto now = Script::createActor(type, 0, 0, Script::getTopLayer());
  ASSERT_TRUE(now);
  // Only queues the actor: nothing is made yet, so the actor created just before stays the last
  // created.
  Script::createActorInNextScene(type, 30, 40, Script::getTopLayer());
  EXPECT_EQ(Script::getLastCreatedActor(), now) << "unchanged until the next scene loads";
  // Names the scene before entering it. The queued actor is made during enterScene, so the last
  // created actor changes there.
  engine->sceneToEnter = 1;
  engine->enterScene();
  auto next = Script::getLastCreatedActor();
  ASSERT_TRUE(next);
  EXPECT_NE(next, now);
  EXPECT_EQ(next->typeID, 700);
  // Looking it up by identifier shows that the actor is live in the scene just entered and not
  // merely remembered by Script.
  EXPECT_EQ(engine->getActor(next->ID), next.get());
}

}  // namespace
}  // namespace scripttest
