// What a script holds by name past the life of its owner, or hands in where the physics
// expects something else: controllers and their memberships, proxies planted in the broad
// phase, bodies, fixtures and the contact manager after their world, contacts and joints
// made by name. Each fails as a thrown text or is skipped, never read through freed memory.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "box2D/common/ValueRef.h"
#include "box2D/dynamics/B2ContactManager.h"
#include "box2D/dynamics/controllers/B2Controller.h"
#include "box2D/dynamics/controllers/B2ControllerEdge.h"
#include "core/Class.h"
#include "core/Function.h"
#include "core/Reflect.h"
#include "core/ThrownString.h"
#include "GeometrySupport.h"
#include "JointSupport.h"

namespace box2d_test {
namespace {

using box2D::common::ValueRef;
using box2D::dynamics::contacts::B2Contact;
using box2D::dynamics::controllers::B2Controller;
using box2D::dynamics::controllers::B2ControllerEdge;
using core::Dynamic;
using core::Name;

Dynamic call(const Dynamic& target, const char* method, std::vector<Dynamic> args = {}) {
  return core::callMethod(*target.asObject(), Name(method), args);
}
Dynamic field(const Dynamic& target, const char* name) { return core::getField(target, Name(name)); }
Dynamic of(const core::Object* o) { return Dynamic(o); }
Dynamic vec(double x, double y) { return Dynamic(core::make<ValueRef<B2Vec2>>(B2Vec2(x, y))); }

int controllersListed(const B2World& w) {
  int n = 0;
  for (B2Controller* c = w.m_controllerList.get(); c && n < 10; c = c->m_next.get()) ++n;
  return n;
}

TEST(OwnersByName, AControllerThatGoesFirstLeavesNoMembershipOnItsBodies) {
  JointScene s;
  const Dynamic world = of(s.world.get());
  const struct {
    const char* name;
    bool inWorld;
    bool removed;
  } rows[] = {{"made by name, in no world", false, false}, {"removed from its world", true, true}};
  for (const auto& r : rows) {
    B2Body* b = s.boxBody(0, 0);
    {
      Dynamic c(core::createInstance("box2D.dynamics.controllers.B2Controller", {}));
      ASSERT_TRUE(c.isObject()) << r.name;
      if (r.inWorld) call(world, "addController", {c});
      call(c, "addBody", {of(b)});
      call(c, "addBody", {of(b)});  // twice: two memberships
      ASSERT_EQ(b->m_controllerCount, 2) << r.name;
      if (r.removed) {
        call(world, "removeController", {c});
        call(world, "removeController", {c});  // not listed any more: nothing changes
        EXPECT_EQ(s.world->m_controllerCount, 0) << r.name;
        EXPECT_EQ(field(c, "m_world").asObject(), s.world.get()) << r.name;  // left as it was
      }
    }  // the script drops the controller
    EXPECT_EQ(b->m_controllerList, nullptr) << r.name;
    EXPECT_EQ(b->m_controllerCount, 0) << r.name;
    call(world, "destroyBody", {of(b)});  // walks the body's memberships
    s.steps(1);
  }
}

TEST(OwnersByName, AControllerThatOutlivesItsWorldAndBodiesNamesNone) {
  Dynamic controller, edge, removed;
  {
    JointScene s;
    const Dynamic world = of(s.world.get());
    controller = Dynamic(core::createInstance("box2D.dynamics.controllers.B2Controller", {}));
    removed = Dynamic(core::createInstance("box2D.dynamics.controllers.B2Controller", {}));
    call(world, "addController", {controller});
    call(world, "addController", {controller});  // already listed: still once
    call(world, "addController", {removed});
    EXPECT_EQ(controllersListed(*s.world), 2);
    EXPECT_EQ(s.world->m_controllerCount, 2);
    call(world, "removeController", {removed});
    call(controller, "addBody", {of(s.boxBody(0, 0))});
    call(controller, "addBody", {of(s.boxBody(2, 0))});
    edge = call(controller, "getBodyList");
    ASSERT_TRUE(edge.isObject());
    s.steps(2);
  }  // the world goes, and its bodies with it
  for (const Dynamic& c : {controller, removed}) {
    EXPECT_TRUE(call(c, "getWorld").isNull());
    EXPECT_TRUE(call(c, "getBodyList").isNull());
    EXPECT_EQ(field(c, "m_bodyCount").toInt(), 0);
    call(c, "clear");
  }
  EXPECT_TRUE(field(edge, "body").isNull());
  EXPECT_TRUE(field(edge, "controller").isNull());
  EXPECT_EQ(thrownBy([&] { core::setField(*edge.asObject(), Name("body"), controller); }), "Null Object Reference");
  controller = Dynamic();  // its destructor walks no freed body
}

TEST(OwnersByName, AMembershipWrittenByNameMovesAndItsLinksAreRead) {
  JointScene s;
  B2Body* b1 = s.boxBody(0, 0);
  B2Body* b2 = s.boxBody(2, 0);
  auto c1 = core::make<B2Controller>();
  auto c2 = core::make<B2Controller>();
  c1->addBody(b1);
  const Dynamic edge = of(c1->getBodyList());
  core::setField(*edge.asObject(), Name("body"), of(b2));
  ASSERT_EQ(b1->m_controllerCount, 0);
  ASSERT_EQ(b2->m_controllerCount, 1);
  EXPECT_EQ(b2->m_controllerList, edge.asObject());
  core::setField(*edge.asObject(), Name("controller"), of(c2.get()));
  EXPECT_EQ(c1->m_bodyCount, 0);
  EXPECT_EQ(c1->getBodyList(), nullptr);
  EXPECT_EQ(c2->getBodyList(), edge.asObject());
  for (const char* link : {"prevBody", "nextBody", "prevController", "nextController"})
    EXPECT_EQ(thrownBy([&] { core::setField(*edge.asObject(), Name(link), Dynamic()); }),
              std::string("Invalid field:") + link)
        << link;
  c2->clear();  // ends: every edge it lists names it
  EXPECT_EQ(b2->m_controllerCount, 0);
  s.world->destroyBody(b1);
  s.world->destroyBody(b2);
}

TEST(OwnersByName, ProxiesPlantedByNameAreNoFixturesToThePairingOrTheQueries) {
  JointScene s(0.0);
  JointScene other(0.0);
  B2Body* a = s.boxBody(0, 0);
  B2Fixture* real = a->getFixtureList();
  core::Ref<B2Fixture> destroyed(s.box(a, 0.2, 0.2));
  a->DestroyFixture(destroyed.get());
  B2Body* foreignBody = other.boxBody(0, 0);
  const Dynamic world = of(s.world.get());
  const Dynamic broadPhase = field(field(world, "m_contactManager"), "m_broadPhase");
  const Dynamic box(core::make<ValueRef<B2AABB>>(B2AABB(B2Vec2(-1, -1), B2Vec2(1, 1))));
  const struct {
    const char* name;
    Dynamic userData;
  } planted[] = {{"null", Dynamic()},
                 {"an object of another class", box},
                 {"a destroyed fixture", Dynamic(destroyed)},
                 {"another world's fixture", of(foreignBody->getFixtureList())},
                 {"a fixture of this world not its own proxy", of(real)}};
  std::vector<Dynamic> proxies;
  for (const auto& p : planted) proxies.push_back(call(broadPhase, "createProxy", {box, p.userData}));
  s.steps(2);  // the pairing meets every planted proxy
  EXPECT_EQ(s.world->getContactCount(), 0);
  EXPECT_EQ(other.world->getContactCount(), 0);
  EXPECT_EQ(foreignBody->getContactList(), nullptr);

  std::vector<core::Object*> seen;
  auto collect = core::Function::make([&seen](core::Args args) {
    seen.push_back(core::arg(args, 0).asObject());
    return Dynamic(true);
  });
  const std::vector<core::Object*> onlyReal{real};
  const struct {
    const char* name;
    std::function<void()> query;
  } queries[] = {
      {"queryPoint", [&] { s.world->queryPoint(collect, B2Vec2(0.1, 0.1)); }},
      {"queryAABB", [&] { s.world->queryAABB(collect, B2AABB(B2Vec2(-0.1, -0.1), B2Vec2(0.1, 0.1))); }},
      {"queryShape", [&] { s.world->queryShape(collect, B2PolygonShape::asBox(0.1, 0.1), nullptr); }},
      {"rayCast", [&] { s.world->rayCast(collect, B2Vec2(-3, 0.1), B2Vec2(3, 0.1)); }},
  };
  for (const auto& q : queries) {
    seen.clear();
    q.query();
    EXPECT_EQ(seen, onlyReal) << q.name;
  }
  // The world's callbacks, called by name with a planted proxy, pass it by.
  for (const char* callback : {"aabbQueryCallback", "pointQueryCallback", "shapeQueryCallback"})
    for (const Dynamic& proxy : proxies) EXPECT_TRUE(call(field(world, callback), "queryCallback", {proxy}).toBool()) << callback;
  // Asked by name to pair what is no fixture of this world, the manager refuses.
  const Dynamic manager = field(world, "m_contactManager");
  EXPECT_EQ(thrownBy([&] { call(manager, "addPair", {of(real), Dynamic(destroyed)}); }), "Null Object Reference");
  EXPECT_EQ(thrownBy([&] { call(manager, "addPair", {of(real), of(foreignBody->getFixtureList())}); }),
            "Null Object Reference");
  EXPECT_EQ(s.world->getContactCount(), 0);
  for (const Dynamic& proxy : proxies) call(broadPhase, "destroyProxy", {proxy});
}

TEST(OwnersByName, BodiesFixturesAndTheManagerAScriptHoldsPastTheirWorldRefuseWhatNeedsIt) {
  Dynamic unlinked, listed, destroyed, fixtureOfHeld, fixtureOfGone, manager;
  {
    JointScene s;
    const Dynamic world = of(s.world.get());
    B2Body* u = s.boxBody(0, 0);
    B2Body* d = s.boxBody(4, 0);
    unlinked = of(u);
    destroyed = of(d);
    fixtureOfHeld = of(u->getFixtureList());
    fixtureOfGone = of(s.boxBody(6, 0)->getFixtureList());
    call(world, "destroyBody", {destroyed});
    core::setField(*s.world, Name("m_bodyList"), Dynamic());  // unlinks every body made so far
    listed = of(s.boxBody(2, 0));
    manager = field(world, "m_contactManager");
    s.steps(2);
  }
  const Dynamic shape(B2PolygonShape::asBox(0.5, 0.5));
  for (const Dynamic& b : {unlinked, listed, destroyed}) {
    EXPECT_TRUE(call(b, "getWorld").isNull());
    EXPECT_EQ(thrownBy([&] { call(b, "createFixture2", {shape, Dynamic(1.0)}); }), "Null Object Reference");
    EXPECT_EQ(thrownBy([&] { call(b, "setPosition", {vec(1, 1)}); }), "Null Object Reference");
    EXPECT_EQ(thrownBy([&] { call(b, "setActive", {Dynamic(false)}); }), "Null Object Reference");
  }
  EXPECT_TRUE(call(fixtureOfHeld, "testPoint", {vec(0, 0)}).toBool());
  EXPECT_TRUE(field(fixtureOfHeld, "m_proxy").isNull());  // its broad phase went with the world
  EXPECT_TRUE(call(fixtureOfGone, "getBody").isNull());
  EXPECT_EQ(thrownBy([&] { call(fixtureOfGone, "testPoint", {vec(6, 0)}); }), "Null Object Reference");
  for (const char* method : {"findNewContacts", "collide"})
    EXPECT_EQ(thrownBy([&] { call(manager, method); }), "Null Object Reference") << method;
}

TEST(OwnersByName, AContactAScriptHoldsPastItsWorldOrItsBodiesNamesNeither) {
  Dynamic pooled, kept, edge;
  {
    JointScene s(0.0);
    s.boxBody(0, 0);
    s.boxBody(0.9, 0);
    B2Body* c = s.boxBody(5, 0);
    s.boxBody(5.9, 0);
    s.steps(2);
    ASSERT_EQ(s.world->getContactCount(), 2);
    for (B2Contact* contact = s.world->getContactList(); contact; contact = contact->getNext())
      (contact->m_fixtureA->m_body == c || contact->m_fixtureB->m_body == c ? pooled : kept) = of(contact);
    edge = field(kept, "m_nodeA");
    s.world->destroyBody(c);  // its contact goes back to the pool, its fixtures are freed
    EXPECT_TRUE(call(pooled, "getFixtureA").isNull());
  }  // the world goes with the kept contact's fixtures and bodies
  for (const Dynamic& contact : {pooled, kept}) {
    EXPECT_TRUE(call(contact, "getFixtureA").isNull());
    EXPECT_TRUE(call(contact, "getFixtureB").isNull());
    for (const char* method : {"evaluate", "update"})
      EXPECT_EQ(thrownBy([&] { call(contact, method); }), "Assertion Failed") << method;
  }
  EXPECT_TRUE(field(edge, "other").isNull());
}

TEST(OwnersByName, ABodyIsDestroyedOnceAndOnlyByItsOwnWorld) {
  JointScene s;
  JointScene other;
  B2Body* older = s.boxBody(0, 0);
  B2Body* newer = s.boxBody(2, 0);  // the older body's m_prev
  B2Body* foreign = other.boxBody(0, 0);
  const Dynamic world = of(s.world.get());
  const Dynamic held = of(older);  // the script keeps the older body, not the newer
  call(world, "destroyBody", {held});
  call(world, "destroyBody", {of(newer)});  // freed: nothing holds it
  call(world, "destroyBody", {held});       // again: its m_prev names the freed body
  call(world, "destroyBody", {of(foreign)});
  EXPECT_EQ(s.world->getBodyCount(), 1);
  EXPECT_EQ(other.world->getBodyCount(), 2);
  EXPECT_EQ(foreign->getWorld(), other.world.get());
  other.steps(2);
  EXPECT_TRUE(finite(foreign));
  // The list links are the world's: written by name they refuse.
  for (const char* link : {"m_next", "m_prev"})
    EXPECT_EQ(thrownBy([&] { core::setField(*foreign, Name(link), Dynamic()); }), std::string("Invalid field:") + link);
}

TEST(OwnersByName, ContactsAndJointsMadeByNameWithoutTheirPartsRefuse) {
  JointScene s(0.0);
  B2Body* a = s.body(0, 0);
  B2Body* b = s.body(0.5, 0);
  B2Fixture* circleA = s.circle(a, 0.5);
  B2Fixture* circleB = s.circle(b, 0.5);
  B2Body* c = s.body(3, 0);
  B2Body* d = s.body(3.5, 0);
  B2Fixture* boxC = s.box(c, 0.5, 0.5);
  B2Fixture* boxD = s.box(d, 0.5, 0.5);
  B2Fixture* circleE = s.circle(s.body(3, 0.9), 0.5);
  s.steps(2);
  const int32_t contacts = s.world->getContactCount();
  ASSERT_GE(contacts, 3);
  const struct {
    const char* cls;
    B2Fixture* fa;
    B2Fixture* fb;
  } kinds[] = {{"B2CircleContact", circleA, circleB},
               {"B2PolygonContact", boxC, boxD},
               {"B2PolyAndCircleContact", boxC, circleE}};
  const Dynamic manager = field(of(s.world.get()), "m_contactManager");
  for (const auto& k : kinds) {
    const core::Class* cls = core::Class::forName(std::string("box2D.dynamics.contacts.") + k.cls);
    ASSERT_NE(cls, nullptr) << k.cls;
    const Dynamic contact = core::callStatic(*cls, Name("create"), {});
    ASSERT_TRUE(contact.isObject()) << k.cls;
    for (const char* method : {"evaluate", "update"})
      EXPECT_EQ(thrownBy([&] { call(contact, method); }), "Assertion Failed") << k.cls << " " << method;
    call(manager, "destroy", {contact});  // on no world's list: nothing happens
    call(contact, "reset", {of(k.fa), of(k.fb)});
    EXPECT_EQ(call(contact, "getFixtureA").asObject(), k.fa) << k.cls;
    call(contact, "evaluate");
    EXPECT_GT(field(field(contact, "m_manifold"), "m_pointCount").toInt(), 0) << k.cls;
  }
  // A contact the world holds is not reset: its list and the bodies' edges still name it.
  const Dynamic held = of(s.world->getContactList());
  EXPECT_EQ(thrownBy([&] { call(held, "reset", {of(circleA), of(circleB)}); }), "Assertion Failed");
  s.steps(2);
  EXPECT_EQ(s.world->getContactCount(), contacts);

  // A pulley takes its ground from its first body's world: a body held past its world has
  // none, and the pulley refuses.
  const Dynamic pulley(core::createInstance("box2D.dynamics.joints.B2PulleyJointDef", {}));
  {
    JointScene gone;
    call(pulley, "initialize",
         {of(gone.boxBody(0, 0)), of(gone.boxBody(3, 0)), vec(0, -5), vec(3, -5), vec(0, 0), vec(3, 0), Dynamic(1.0)});
  }  // the definition keeps the bodies it was given, past their world
  ASSERT_TRUE(field(pulley, "bodyA").isObject());
  const core::Class& joint = *core::Class::forName("box2D.dynamics.joints.B2Joint");
  const std::vector<Dynamic> def{pulley};
  EXPECT_EQ(thrownBy([&] { core::callStatic(joint, Name("create"), def); }), "Null Object Reference");
  // The contact manager stays a part of its world, not made by name.
  EXPECT_FALSE(core::createInstance("box2D.dynamics.B2ContactManager", {}));
}

}  // namespace
}  // namespace box2d_test
