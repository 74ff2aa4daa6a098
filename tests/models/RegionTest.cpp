// Regions and terrain: their sizes, resizing about the corner, the arrival
// and departure queues, the mouse test; and the engine's registries of
// regions, terrain and joints.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "box2D/collision/shapes/B2CircleShape.h"
#include "box2D/collision/shapes/B2PolygonShape.h"
#include "box2D/common/ValueRef.h"
#include "box2D/dynamics/B2Body.h"
#include "box2D/dynamics/B2Fixture.h"
#include "box2D/dynamics/joints/B2DistanceJoint.h"
#include "box2D/dynamics/joints/B2LineJoint.h"
#include "box2D/dynamics/joints/B2RevoluteJoint.h"
#include "core/Trace.h"
#include "engine/Engine.h"
#include "input/Input.h"
#include "models/Actor.h"
#include "models/GameModel.h"
#include "models/PhysicsMode.h"
#include "models/Region.h"
#include "models/Terrain.h"
#include "models/actor/Group.h"
#include "support/SceneBuilder.h"

namespace {

using box2D::collision::shapes::B2PolygonShape;
using box2D::common::math::B2Vec2;
using com::tessary::Engine;
using com::tessary::Input;
using com::tessary::models::Actor;
using com::tessary::models::GameModel;
using com::tessary::models::Region;
using com::tessary::models::Terrain;
using core::Dynamic;
using core::make;
using core::Ref;

// Places an actor with the given ID and minimal physics in the scene. The listeners below print
// that ID, and -1 makes an actor that regions ignore.
Ref<Actor> visitor(scenebuilder::Scene& scene, int32_t id) {
  Actor::Args a;
  a.ID = id;
  a.physicsMode = com::tessary::models::PhysicsMode::MINIMAL_PHYSICS;
  return scene.actor(a);
}

// addActor and removeActor only queue a change. The listeners are told in innerUpdate, so each
// group of calls is followed by one step before the events are compared.
TEST(Region, QueuesReportLastArrivalsFirstAndCancelOut) {
  scenebuilder::Scene scene;
  Region* r = scene.engine().createBoxRegion(0, 0, 10, 10);
  std::vector<std::string> events;
  // The comma expression records the text and then yields an empty Dynamic as the listener's
  // result.
  r->whenActorEntersListeners->push(Dynamic(core::Function::make([&](core::Args a) {
    return events.push_back("enter " + std::to_string(a[0].as<Actor>()->ID)), Dynamic();
  })));
  r->whenActorExitsListeners->push(Dynamic(core::Function::make([&](core::Args a) {
    return events.push_back("exit " + std::to_string(a[0].as<Actor>()->ID)), Dynamic();
  })));
  Ref<Actor> a = visitor(scene, 1), b = visitor(scene, 2), c = visitor(scene, 3);
  // Queued as 1, 2, 3 and reported as 3, 2, 1, since the queue is worked from its newest entry.
  for (auto& v : {a, b, c}) r->addActor(v.get());
  r->innerUpdate(10, true);
  EXPECT_EQ(events, (std::vector<std::string>{"enter 3", "enter 2", "enter 1"}));
  events.clear();
  r->removeActor(a.get());
  r->addActor(a.get());  // left and back before the step: silent
  r->innerUpdate(10, true);
  EXPECT_TRUE(events.empty());
  EXPECT_TRUE(r->containsActor(a.get()));
  Ref<Actor> d = visitor(scene, 4);
  r->addActor(d.get());
  r->removeActor(d.get());  // entered and left: both told
  r->innerUpdate(10, true);
  EXPECT_EQ(events, (std::vector<std::string>{"enter 4", "exit 4"}));
  EXPECT_FALSE(r->containsActor(d.get()));
  events.clear();
  // Only an actor inside leaves: one that never entered, or has left
  // already, is not heard leaving.
  Ref<Actor> stranger = visitor(scene, 5);
  r->removeActor(stranger.get());
  r->removeActor(d.get());
  r->innerUpdate(10, true);
  EXPECT_TRUE(events.empty()) << ::testing::PrintToString(events);
  // A null actor must be accepted quietly, and one with ID -1 must not be registered as inside.
  r->addActor(nullptr);
  Ref<Actor> nameless = visitor(scene, -1);
  r->addActor(nameless.get());
  EXPECT_FALSE(r->containsActor(nameless.get()));
}

// The corner (10, 20) stays put while the middle moves from (30, 40) to (60, 45). resetSize goes
// back to the 40 × 40 given at creation, not to the last size set.
TEST(Region, ResizingKeepsTheCornerAndResetGivesOneBox) {
  scenebuilder::Scene scene;
  Region* r = scene.engine().createBoxRegion(10, 20, 40, 40);
  r->setRegionSize(100, 50);
  EXPECT_EQ(r->getX(), 10);
  EXPECT_EQ(r->getY(), 20);
  EXPECT_EQ(r->getWidth(), 100);
  EXPECT_EQ(r->getHeight(), 50);
  r->resetSize();
  EXPECT_EQ(r->getWidth(), 40);
  // Each size change has to take the old shape off the body. A fixture left behind would make this
  // count more than one and keep the old area active.
  int fixtures = 0;
  for (auto* f = r->body->getFixtureList(); f; f = f->getNext()) ++fixtures;
  EXPECT_EQ(fixtures, 1);

  // Creation takes the corner, yet getX and getY give the centre. After the resize to 120 × 40 the
  // centre is (160, 320), and taking off half the size leads back to (100, 300).
  Terrain* t = scene.engine().createBoxTerrainRegion(100, 300, 50, 20);
  t->setRegionSize(120, 40);
  // A terrain's position is its centre.
  EXPECT_EQ(t->getX() - t->getWidth() / 2, 100);
  EXPECT_EQ(t->getY() - t->getHeight() / 2, 300);
  EXPECT_EQ(t->getWidth(), 120);
  EXPECT_EQ(t->getHeight(), 40);
  // The resized fixture must still be solid and still carry the terrain group, or actors would
  // pass through the ground after a resize.
  EXPECT_FALSE(t->body->getFixtureList()->isSensor());
  EXPECT_EQ(t->body->getFixtureList()->groupID, 1);
  EXPECT_EQ(t->getFillColor(), 0);
}

// The area is half open: 100 <= x < 132 and 50 <= y < 82. Two regions side by side therefore never
// both claim the mouse on their common edge.
TEST(Region, MouseIsOverTheLeftAndTopEdgesOnly) {
  scenebuilder::Scene scene;
  Region* r = scene.engine().createBoxRegion(100, 50, 32, 32);
  struct Case {
    double x, y;
    bool over;
  };
  for (Case c : {Case{100, 50, true}, Case{131.9, 81.9, true}, Case{132, 60, false}, Case{110, 82, false}}) {
    Input::mouseX = c.x;
    Input::mouseY = c.y;
    EXPECT_EQ(r->isMouseOver(), c.over) << c.x << "," << c.y;
  }
  // The mouse position is static and outlives this test, so it is put back for the ones that
  // follow.
  Input::mouseX = Input::mouseY = 0;
}

TEST(Region, IdentifiersBoxesAndCirclesWithAndWithoutPhysics) {
  {
    scenebuilder::Scene scene;
    Engine& e = scene.engine();
    // The next ID is one above the highest in use, and 0 when there are no regions. With 0, 1 and
    // 5 it is 6; once 5 is removed it falls back to 2.
    EXPECT_EQ(e.nextRegionID(), 0);
    for (int32_t id : {0, 1, 5}) {
      Ref<Region> r = Region::create(&e, 0, 0, {B2PolygonShape::asBox(1, 1)});
      r->ID = id;
      e.addRegion(r.get());
    }
    EXPECT_EQ(e.nextRegionID(), 6);
    Ref<Region> five(e.getRegion(5));  // a script's reference keeps the removed region alive
    e.removeRegion(5);
    EXPECT_EQ(e.nextRegionID(), 2);
    Ref<Actor> a = visitor(scene, 9);
    std::vector<std::string> traces;
    core::setTraceSink([&](const std::string& t, const core::TracePos&) { traces.push_back(t); });
    EXPECT_FALSE(e.isInRegion(a.get(), five.get()));
    EXPECT_FALSE(e.isInRegion(a.get(), nullptr));
    // The sink holds a reference to the local traces, so it is taken off before that vector goes
    // out of scope.
    core::setTraceSink({});
    EXPECT_EQ(traces, (std::vector<std::string>{"Region does not exist.", "Region does not exist."}));

    Region* box = e.createBoxRegion(100, 50, 40, 20);
    auto* poly = dynamic_cast<B2PolygonShape*>(box->body->getFixtureList()->getShape());
    ASSERT_TRUE(poly);
    // Corners 0 and 2 lie opposite each other, so their difference is the full size: 40 × 20
    // pixels become 4 × 2 physics units, ten pixels to a unit.
    EXPECT_DOUBLE_EQ(poly->m_vertices[2].x - poly->m_vertices[0].x, 4);
    EXPECT_DOUBLE_EQ(poly->m_vertices[2].y - poly->m_vertices[0].y, 2);
    EXPECT_EQ(box->getX(), 100);
    EXPECT_EQ(box->getY(), 50);
    Terrain* round = e.createCircularTerrainRegion(0, 0, 30);
    EXPECT_EQ(round->groupID, 1);
    EXPECT_DOUBLE_EQ(round->body->getFixtureList()->getShape()->m_radius, 3);
  }
  {
    // Without physics there is no body to ask, so size and position must come from the region
    // itself, and it has to be listed in the regions group.
    scenebuilder::Scene scene({.physics = false, .collide = {}});
    Engine& e = scene.engine();
    Region* box = e.createBoxRegion(100, 50, 40, 20);
    EXPECT_FALSE(box->body);
    EXPECT_EQ(box->getWidth(), 40);
    EXPECT_EQ(box->getHeight(), 20);
    EXPECT_EQ(box->getX(), 100);
    auto* regions = e.groups->get(GameModel::REGIONS_GROUP_ID).as<com::tessary::models::actor::Group>();
    ASSERT_TRUE(regions);
    EXPECT_TRUE(regions->list->contains(Dynamic(static_cast<const core::Object*>(box))));
  }
}

TEST(Region, JointsOfTheEngine) {
  scenebuilder::Scene scene;
  Engine& e = scene.engine();
  Ref<Actor> one = scene.place(scene.type(5, 3, scene.sprite(20, 20)), 0, 0);
  Ref<Actor> two = scene.place(scene.type(6, 3, scene.sprite(20, 20)), 100, 0);
  auto* stick = e.createStickJoint(one->body.get(), two->body.get());
  ASSERT_TRUE(stick);
  EXPECT_EQ(e.getJoint(stick->ID), stick);
  auto* replacement = e.createStickJoint(one->body.get(), two->body.get(), 7);
  EXPECT_EQ(e.getJoint(7), replacement);
  // Using ID 7 a second time replaces the registered joint, and the next free ID is then 8.
  auto* again = e.createStickJoint(one->body.get(), two->body.get(), 7);
  EXPECT_EQ(e.getJoint(7), again);
  EXPECT_EQ(e.nextJointID(), 8);

  // The axis is handed over by reference and normalised in place, so (0, 5) reads (0, 1)
  // afterwards. The limits and the motor speed are divided by ten.
  auto axis = make<box2D::common::ValueRef<B2Vec2>>(B2Vec2(0, 5));
  auto* slide = e.createSlidingJoint(one->body.get(), nullptr, Dynamic(axis), -1, false, true, true, -50, 50, 0, 30);
  ASSERT_TRUE(slide);
  EXPECT_EQ(axis->value().x, 0);
  EXPECT_EQ(axis->value().y, 1);
  EXPECT_DOUBLE_EQ(slide->m_lowerTranslation, -5);
  EXPECT_DOUBLE_EQ(slide->m_upperTranslation, 5);
  EXPECT_DOUBLE_EQ(slide->m_motorSpeed, 3);

  auto* hinge = e.createHingeJoint(one->body.get());
  ASSERT_TRUE(hinge);
  // The ID is read first because the joint must not be touched once it is destroyed.
  const int32_t hingeID = hinge->ID;
  e.destroyJoint(hinge);
  EXPECT_EQ(e.getJoint(hingeID), nullptr);
}

}  // namespace
