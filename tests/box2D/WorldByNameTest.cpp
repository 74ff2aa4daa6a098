// The world and its classes reached by name.
#include <gtest/gtest.h>

#include <functional>

#include "box2D/common/B2Settings.h"
#include "box2D/common/ValueRef.h"
#include "box2D/registerClasses.h"
#include "core/Class.h"
#include "core/Function.h"
#include "core/Reflect.h"
#include "core/ThrownString.h"
#include "core/registerClasses.h"
#include "box2D/dynamics/B2Island.h"
#include "box2D/dynamics/controllers/B2Controller.h"
#include "box2D/dynamics/controllers/B2ControllerEdge.h"
#include "box2D/dynamics/joints/B2GearJointDef.h"
#include "box2D/dynamics/joints/B2PrismaticJointDef.h"
#include "box2D/dynamics/joints/B2PulleyJointDef.h"
#include "box2D/dynamics/joints/B2RevoluteJointDef.h"
#include "GeometrySupport.h"
#include "JointSupport.h"

namespace box2d_test {
namespace {

// Drives the physics through the by-name layer as a script would: it finds classes by name,
// creates a world, calls methods, and reads and writes fields and statics. Results are then
// compared with the C++ objects behind them, and bad writes must surface as thrown texts that
// leave the scene able to step. Classes have to be registered before they can be found, core first
// and then box2D in the tests that do it themselves. Statics are shared by the whole process, so
// values that would disturb other tests are set back.
TEST(WorldByName, WorldIsMadeByNameAndItsStaticsAreWritable) {
  core::registerClasses();
  box2D::registerClasses();
  const core::Class* cls = core::Class::forName("box2D.dynamics.B2World");
  ASSERT_NE(cls, nullptr);
  // The vector is a plain value, so it travels inside a ValueRef object that a Dynamic can hold.
  auto gravity = core::make<box2D::common::ValueRef<B2Vec2>>(B2Vec2(0, 10));
  core::Dynamic args[] = {core::Dynamic(gravity), core::Dynamic(false)};
  core::Ref<core::Object> made = core::createInstance("box2D.dynamics.B2World", args);
  auto* world = dynamic_cast<B2World*>(made.get());
  ASSERT_NE(world, nullptr);
  // A new world already counts one body before any is added; later counts include it.
  EXPECT_EQ(world->getBodyCount(), 1);
  EXPECT_EQ(world->getGravity()->y, 10.0);

  // Written true and then false, so the check does not depend on the value the static had before.
  ASSERT_TRUE(core::setStatic(*cls, core::Name("m_continuousPhysics"), core::Dynamic(true)));
  EXPECT_TRUE(B2World::m_continuousPhysics);
  core::setStatic(*cls, core::Name("m_continuousPhysics"), core::Dynamic(false));
  EXPECT_FALSE(B2World::m_continuousPhysics);

  for (const char* name : {"box2D.dynamics.B2Body", "box2D.dynamics.B2BodyDef", "box2D.dynamics.B2Fixture",
                           "box2D.dynamics.B2FixtureDef", "box2D.dynamics.contacts.B2PolyAndEdgeContact",
                           "box2D.dynamics.controllers.B2Controller", "box2D.dynamics.joints.B2Joint",
                           "box2D.dynamics.B2DebugDraw", "box2D.dynamics.B2ContactListener"})
    EXPECT_NE(core::Class::forName(name), nullptr) << name;
}

TEST(WorldByName, ABodysContactListIsWalkedByName) {
  core::registerClasses();
  box2D::registerClasses();
  Scene s(0.0);
  B2Body* a = s.body(0, 0);
  s.box(a, 0.5, 0.5);
  // Box a spans -0.5 to 0.5 in x and b spans 0.4 to 1.4, so they overlap by 0.1 and a single step
  // is enough to make their contact.
  B2Body* b = s.body(0.9, 0);
  s.box(b, 0.5, 0.5);
  s.steps(1);
  core::Dynamic edge = core::callMethod(*a, core::Name("getContactList"), {});
  ASSERT_TRUE(edge.isObject());
  // The edge comes from a's list, so its other body is b. The contact it names is the same object
  // that heads the world's list.
  EXPECT_EQ(core::getField(edge, core::Name("other")).asObject(), b);
  EXPECT_EQ(core::getField(edge, core::Name("contact")).asObject(), s.world->getContactList());
  // With one contact in the scene, the list ends after its first edge.
  EXPECT_TRUE(core::getField(edge, core::Name("next")).isNull());
  EXPECT_TRUE(core::callMethod(*a, core::Name("getJointList"), {}).isNull());
  // A by-name call without its object argument throws instead of reading null.
  EXPECT_THROW(core::callMethod(*s.world, core::Name("destroyBody"), {}), core::ThrownString);
  // The failed call removed nothing: a, b and the world's own body remain.
  EXPECT_EQ(s.world->getBodyCount(), 3);
}

// Builds one scene holding each kind of object that can be handed a null, then writes or passes
// null by name and expects the same text every time. The scene must still step afterwards.
TEST(WorldByName, ReadsThroughNullFailAsThrownTextsInsteadOfCrashing) {
  using namespace box2D::dynamics::joints;
  JointScene s;
  B2Body* a = s.boxBody(0, 0);
  B2Body* b = s.boxBody(2, 0);
  B2Body* c = s.boxBody(4, 0);
  B2RevoluteJointDef rd;
  rd.initialize(a, b, B2Vec2(1, 0));
  B2Joint* hinge = s.world->createJoint(rd);
  B2PrismaticJointDef pd;
  pd.initialize(b, c, B2Vec2(3, 0), B2Vec2(1, 0));
  B2Joint* slider = s.world->createJoint(pd);
  // The gear ties the hinge to the slider. Its first side therefore uses a revolute joint and has
  // no prismatic one, which is why clearing m_revolute1 must fail while clearing m_prismatic1 is
  // allowed.
  B2GearJointDef gd;
  gd.bodyA = a;
  gd.bodyB = c;
  gd.joint1 = hinge;
  gd.joint2 = slider;
  B2Joint* gear = s.world->createJoint(gd);
  B2PulleyJointDef ud;
  ud.initialize(a, c, B2Vec2(0, -5), B2Vec2(4, -5), B2Vec2(0, 0), B2Vec2(4, 0), 1.0);
  B2Joint* pulley = s.world->createJoint(ud);
  auto controller = core::make<box2D::dynamics::controllers::B2Controller>();
  s.world->addController(controller.get());
  // Creates the edge between controller and body that two of the rows below write to.
  controller->addBody(a);
  auto island = core::make<box2D::dynamics::B2Island>();
  s.steps(2);
  // One real query runs first, so the callback object read from the world below has already been
  // used with a shape.
  s.world->queryShape(core::Function::make([](core::Args) { return core::Dynamic(true); }),
                      B2PolygonShape::asBox(0.1, 0.1), nullptr);

  const core::Dynamic null;
  const core::Dynamic world(static_cast<const core::Object*>(s.world.get()));
  const core::Dynamic manager = core::getField(world, core::Name("m_contactManager"));
  const core::Dynamic shapeQuery = core::getField(world, core::Name("shapeQueryCallback"));
  core::Object* fixture = a->getFixtureList();
  // A real proxy is passed to the callback, so the null shape is the only thing that can make that
  // call fail.
  const core::Dynamic proxy = core::getField(*fixture, core::Name("m_proxy"));
  // Returns the write as an action to run later. The object and field name are captured by value
  // because the action outlives this call.
  auto set = [](core::Object* o, const char* field) {
    return [o, field] { core::setField(*o, core::Name(field), core::Dynamic()); };
  };
  // The same for a method called with a single null argument.
  auto call = [null](core::Object* o, const char* method) {
    return [o, method, null] {
      const core::Dynamic args[] = {null};
      core::callMethod(*o, core::Name(method), args);
    };
  };
  // The name labels a failing row, which the shared message text could not identify.
  struct Row {
    const char* name;
    std::function<void()> action;
  };
  // Building the table performs none of the writes, but it does evaluate
  // controller->getBodyList(), so the controller must already have its body. The first row takes
  // two steps, a null write and then a call; the others are a single write or call.
  const Row rows[] = {
      {"shape query after its shape is written null",
       [&] {
         core::setField(*shapeQuery.asObject(), core::Name("shape"), null);
         const core::Dynamic args[] = {proxy};
         core::callMethod(*shapeQuery.asObject(), core::Name("queryCallback"), args);
       }},
      {"joint body A", set(hinge, "m_bodyA")},
      {"joint body B", set(hinge, "m_bodyB")},
      {"pulley ground", set(pulley, "m_ground")},
      {"gear ground", set(gear, "m_ground1")},
      {"gear side left with neither joint", set(gear, "m_revolute1")},
      {"contact manager's broad phase", set(manager.asObject(), "m_broadPhase")},
      {"contact manager's world", set(manager.asObject(), "m_world")},
      {"world's broad phase", call(s.world.get(), "setBroadPhase")},
      {"fixture filter", set(fixture, "m_filter")},
      {"controller adds null", call(controller.get(), "addBody")},
      {"controller removes null", call(controller.get(), "removeBody")},
      {"controller edge body", set(controller->getBodyList(), "body")},
      {"controller edge controller", set(controller->getBodyList(), "controller")},
      {"island adds null", call(island.get(), "addBody")},
  };
  // Rows run in order on the same scene, so a refused write that still took effect could upset the
  // rows after it.
  for (const Row& r : rows) EXPECT_EQ(thrownBy(r.action), "Null Object Reference") << r.name;
  // A side that keeps its other joint may let go of one; the gear reads the one left.
  core::setField(*gear, core::Name("m_prismatic1"), null);

  // Nothing was left half-written: the scene still steps, every joint whole.
  EXPECT_EQ(hinge->getBodyA(), a);
  EXPECT_EQ(pulley->getBodyB(), c);
  // The edge still names its body, although a row tried to set that field to null.
  EXPECT_EQ(controller->getBodyList()->body, a);
  // A body list a script unlinks leaves the bodies alive for those still pointing at them.
  core::setField(*s.world, core::Name("m_bodyList"), null);
  // Stepping with the list unlinked shows that the world copes with an empty body list; a, b and c
  // are then read through the raw pointers taken earlier.
  s.steps(20);
  EXPECT_TRUE(finite(a) && finite(b) && finite(c));
}

TEST(WorldByName, TheAllocatorsAndUnreadStaticsKeepWhatAScriptStores) {
  JointScene s;
  const core::Dynamic world(static_cast<const core::Object*>(s.world.get()));
  const core::Dynamic manager = core::getField(world, core::Name("m_contactManager"));
  // Objects of four different classes, each with an m_allocator field of its own.
  const core::Dynamic holders[] = {manager, core::getField(world, core::Name("m_island")),
                                   core::getField(manager, core::Name("m_contactFactory")),
                                   core::getField(world, core::Name("m_contactSolver"))};
  // Any value will do here; a string shows that the field gives back just what was stored.
  const core::Dynamic token("allocator");
  for (const core::Dynamic& h : holders) {
    ASSERT_TRUE(h.isObject());
    const std::string name = h.asObject()->getClass().name();
    // The field must start out null, otherwise reading the token back would prove less.
    EXPECT_TRUE(core::getField(h, core::Name("m_allocator")).isNull()) << name;
    core::setField(*h.asObject(), core::Name("m_allocator"), token);
    EXPECT_EQ(core::getField(h, core::Name("m_allocator")).toString(), "allocator") << name;
  }
  s.steps(2);  // nothing reads them
  const core::Class& solver = *core::Class::forName("box2D.dynamics.contacts.B2ContactSolver");
  EXPECT_EQ(core::getStatic(solver, core::Name("staticFix")).toInt(), 2);
  const core::Class& psm = *core::Class::forName("box2D.dynamics.contacts.B2PositionSolverManifold");
  const core::Dynamic pointA = core::getStatic(psm, core::Name("circlePointA"));
  ASSERT_TRUE(pointA.isObject());
  core::setField(*pointA.asObject(), core::Name("x"), core::Dynamic(3.0));
  // The static is fetched again and shows the 3.0, so the first handle refers to the stored point
  // and not to a copy.
  EXPECT_EQ(core::getField(core::getStatic(psm, core::Name("circlePointA")), core::Name("x")).toFloat(), 3.0);
  // The second point keeps its 0.0, so the two statics do not share one object.
  EXPECT_EQ(core::getField(core::getStatic(psm, core::Name("circlePointB")), core::Name("x")).toFloat(), 0.0);
  // The static outlives this test, so the coordinate goes back to zero.
  core::setField(*pointA.asObject(), core::Name("x"), core::Dynamic(0.0));
  // The time of impact's scratch values, as handles on the scratch itself.
  const core::Class& toi = *core::Class::forName("box2D.collision.B2TimeOfImpact");
  const struct {
    const char* name;
    const char* cls;
  } scratch[] = {{"s_cache", "box2D.collision.B2SimplexCache"},
                 {"s_distanceOutput", "box2D.collision.B2DistanceOutput"},
                 {"s_xfA", "box2D.common.math.B2Transform"},
                 {"s_xfB", "box2D.common.math.B2Transform"}};
  // Each handle must report its exact class, since by-name access to its fields depends on it. The
  // two transforms share a class and differ only in the static's name.
  for (const auto& r : scratch) {
    const core::Dynamic v = core::getStatic(toi, core::Name(r.name));
    ASSERT_TRUE(v.isObject()) << r.name;
    EXPECT_EQ(v.asObject()->getClass().name(), r.cls) << r.name;
  }
}

TEST(WorldByName, WrittenSettingsReachThePhysicsAndCountsStayWithinTheArrays) {
  using box2D::common::B2Settings;
  JointScene s;
  const core::Class& settings = *core::Class::forName("box2D.common.B2Settings");
  // A shape takes its skin from the slop when it is made.
  core::setStatic(settings, core::Name("b2_linearSlop"), core::Dynamic(0.02));
  // The skin equals the slop at the moment the shape is made, so writing 0.02 and then 0.005 gives
  // two shapes with different radii.
  EXPECT_EQ(B2PolygonShape::asBox(1, 1)->m_radius, 0.02);
  core::setStatic(settings, core::Name("b2_linearSlop"), core::Dynamic(0.005));
  EXPECT_EQ(B2PolygonShape::asBox(1, 1)->m_radius, 0.005);
  // Counts a script writes past what the manifolds and islands hold: a box still lands on the
  // ground with two points, and islands still grow as they need.
  s.ground();
  B2Body* box = s.boxBody(0, -1.0);
  // One count is above the two points a manifold holds and the other is below zero. The same box
  // is used for both, so the second pass starts with it where the first left it.
  for (int32_t written : {5, -1}) {
    core::setStatic(settings, core::Name("b2_maxManifoldPoints"), core::Dynamic(written));
    core::setStatic(settings, core::Name("b2_maxTOIContactsPerIsland"), core::Dynamic(written));
    core::setStatic(settings, core::Name("b2_maxTOIJointsPerIsland"), core::Dynamic(written));
    s.steps(100);
    // Stops the test if there is no contact, since the next line reads through the pointer.
    ASSERT_NE(s.world->getContactList(), nullptr) << written;
    // A box lying flat touches along a whole edge, which gives two points. The written count must
    // neither raise nor lower that.
    EXPECT_EQ(s.world->getContactList()->getManifold()->m_pointCount, 2) << written;
    EXPECT_TRUE(finite(box)) << written;
  }
  // Leaves usable counts behind, since any later test in the process would otherwise run with -1.
  core::setStatic(settings, core::Name("b2_maxManifoldPoints"), core::Dynamic(2));
  core::setStatic(settings, core::Name("b2_maxTOIContactsPerIsland"), core::Dynamic(32));
  core::setStatic(settings, core::Name("b2_maxTOIJointsPerIsland"), core::Dynamic(32));
  // Reads the C++ static directly, to show that the by-name write reached the variable itself.
  EXPECT_EQ(B2Settings::b2_maxManifoldPoints, 2);
}

}  // namespace
}  // namespace box2d_test
