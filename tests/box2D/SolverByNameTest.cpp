// The contact solver, its records, the contact factory and the island's and world's
// solver members reached by name: a table of their members, what the handles they give
// refer to, and the calls that would go through null failing the assertion.

#include <gtest/gtest.h>

#include "DynamicsByNameRows.h"
#include "GeometrySupport.h"
#include "WorldSupport.h"
#include "box2D/common/ByName.h"
#include "box2D/dynamics/B2ContactManager.h"
#include "box2D/dynamics/B2Island.h"
#include "box2D/dynamics/B2TimeStep.h"
#include "box2D/dynamics/contacts/B2ContactConstraint.h"
#include "box2D/dynamics/contacts/B2ContactSolver.h"
#include "box2D/dynamics/contacts/B2PolyAndCircleContact.h"
#include "box2D/registerClasses.h"
#include "core/Array.h"
#include "core/registerClasses.h"
#include "support/ByNameRows.h"

namespace {

using box2D::common::ValueRef;
using box2D::dynamics::B2ContactManager;
using box2D::dynamics::B2Island;
using box2D::dynamics::contacts::B2ContactConstraint;
using box2D::dynamics::contacts::B2ContactConstraintPoint;
using box2D::dynamics::contacts::B2ContactSolver;
using box2d_test::B2Body;
using box2d_test::B2Fixture;
using box2d_test::B2Vec2;
using box2d_test::B2World;
using box2d_test::Scene;
using core::Dynamic;
using SolverRowsByName = box2D::common::ByName;
using SolverRowKind = bynamerows::Kind;

// A box resting on the ground, stepped until its contact touches.
struct RestingBox {
  Scene scene;
  B2Fixture* box = nullptr;
  B2Fixture* ball = nullptr;

  RestingBox() {
    core::registerClasses();
    box2D::registerClasses();
    scene.ground();
    box = scene.box(scene.body(0, -0.5), 0.5, 0.5);
    ball = scene.circle(scene.body(5, -3), 0.5);
    scene.steps(20);
  }
  B2ContactSolver& solver() { return scene.world->m_contactSolver; }
  core::Ref<core::Object> member(core::Object& o, const char* name) {
    return core::Ref<core::Object>(core::getField(o, name).asObject());
  }
};

Dynamic callSolverMember(core::Object& o, const char* method, const std::vector<Dynamic>& args = {}) {
  return core::callMethod(o, method, core::Args(args));
}

void expectSolverAssertion(const std::function<void()>& call, const char* what) {
  EXPECT_EQ(box2d_test::thrownBy(call), "Assertion Failed") << what;
}

TEST(SolverByName, EveryMemberOfTheTableResolves) {
  RestingBox s;
  ASSERT_GT(s.solver().m_constraintCount, 0);
  const Dynamic step(box2d_test::dynamicsStep());
  auto contacts = core::make<core::Array>();
  contacts->push(Dynamic(s.scene.world->getContactList()));
  const Dynamic contactList(contacts);

  core::Ref<core::Object> solver = s.member(*s.scene.world, "m_contactSolver");
  core::Ref<core::Object> constraint = core::make<ValueRef<B2ContactConstraint>>(s.solver().m_constraints[0]);
  core::Ref<core::Object> island = s.scene.world->m_island;
  core::Ref<core::Object> factory = s.member(*s.scene.world->m_contactManager, "m_contactFactory");
  core::Ref<core::Object> reg = core::Ref<core::Object>(callSolverMember(*factory, "getRegister", {Dynamic(1), Dynamic(0)}).asObject());

  const char* const cs = "box2D.dynamics.contacts.B2ContactSolver";
  const char* const cc = "box2D.dynamics.contacts.B2ContactConstraint";
  const char* const cp = "box2D.dynamics.contacts.B2ContactConstraintPoint";
  const char* const psm = "box2D.dynamics.contacts.B2PositionSolverManifold";
  const char* const fa = "box2D.dynamics.contacts.B2ContactFactory";
  const char* const rg = "box2D.dynamics.contacts.B2ContactRegister";
  const char* const is = "box2D.dynamics.B2Island";
  const char* const wd = "box2D.dynamics.B2World";
  std::vector<bynamerows::Row> rows = {
      {cs, "m_step", SolverRowKind::Read},
      {cs, "m_constraints", SolverRowKind::Read},
      // Counts are bounded by the constraints and points there are.
      {cs, "m_constraintCount", SolverRowKind::ReadWrite, {Dynamic(0)}},
      {cs, "initialize", SolverRowKind::Call, {step, contactList, Dynamic(1)}},
      {cs, "initVelocityConstraints", SolverRowKind::Call, {step}},
      {cs, "solveVelocityConstraints", SolverRowKind::Call},
      {cs, "finalizeVelocityConstraints", SolverRowKind::Call},
      {cs, "solvePositionConstraints", SolverRowKind::Call, {Dynamic(0.2)}},
      {cs, "s_worldManifold", SolverRowKind::StaticReadWrite},
      {cs, "s_psm", SolverRowKind::StaticReadWrite},
      {cc, "points", SolverRowKind::Read},
      {psm, "m_points", SolverRowKind::Read},
      {psm, "m_separations", SolverRowKind::Read},
      {psm, "initialize", SolverRowKind::Call, {Dynamic(constraint)}},
      {psm, "m_normal", SolverRowKind::ReadWrite},
      {is, "m_listener", SolverRowKind::Read},
      {is, "m_contactSolver", SolverRowKind::Read},
      {is, "solve", SolverRowKind::Call, {step, SolverRowsByName::wrap(B2Vec2(0, 10)), Dynamic(true)}},
      {is, "solveTOI", SolverRowKind::Call, {step}},
      {is, "report", SolverRowKind::Call},
      {wd, "m_contactSolver", SolverRowKind::Read},
      {wd, "solve", SolverRowKind::Call, {step}},
      {wd, "solveTOI", SolverRowKind::Call, {step}},
      {"box2D.dynamics.B2ContactManager", "m_contactFactory", SolverRowKind::Read},
      {fa, "m_registers", SolverRowKind::Read},
      {fa, "getRegister", SolverRowKind::Call, {Dynamic(0), Dynamic(1)}},
      {fa, "create", SolverRowKind::Call, {Dynamic(s.ball), Dynamic(s.box)}},
      // What a script stores in the allocators' place is kept for it; the physics never reads it.
      {cs, "m_allocator", SolverRowKind::ReadWrite, {Dynamic(7)}},
      {fa, "m_allocator", SolverRowKind::ReadWrite, {Dynamic(7)}},
      {cs, "staticFix", SolverRowKind::StaticReadWrite},
      {psm, "circlePointA", SolverRowKind::StaticReadWrite},
      {psm, "circlePointB", SolverRowKind::StaticReadWrite},
      {rg, "primary", SolverRowKind::ReadWrite},
      {rg, "pool", SolverRowKind::Read},
      {rg, "poolCount", SolverRowKind::Read},
  };
  for (const char* f : {"localPlaneNormal", "localPoint", "normal", "normalMass", "K", "type", "radius", "friction",
                        "restitution"})
    rows.push_back({cc, f, SolverRowKind::ReadWrite});
  rows.push_back({cc, "pointCount", SolverRowKind::ReadWrite, {Dynamic(s.solver().m_constraints[0].pointCount == 1 ? 2 : 1)}});
  for (const char* f : {"localPoint", "rA", "rB", "normalImpulse", "tangentImpulse", "normalMass", "tangentMass",
                        "equalizedMass", "velocityBias"})
    rows.push_back({cp, f, SolverRowKind::ReadWrite});

  auto instanceOf = [&](const core::Class& cls) -> core::Ref<core::Object> {
    if (&cls == &B2ContactSolver::staticClass()) return solver;
    if (&cls == &B2ContactConstraint::staticClass()) return constraint;
    if (&cls == &box2D::dynamics::contacts::B2ContactFactory::staticClass()) return factory;
    if (&cls == &box2D::dynamics::contacts::B2ContactRegister::staticClass()) return reg;
    if (&cls == &B2Island::staticClass()) return island;
    if (&cls == &B2World::staticClass()) return s.scene.world;
    if (&cls == &B2ContactManager::staticClass()) return s.scene.world->m_contactManager;
    return cls.createInstance({});
  };
  // The classes this table walks only for the solver's part of them: the
  // world's table walks the rest.
  box2d_test::DynamicsScene other;
  const std::vector<bynamerows::Row> rest = box2d_test::dynamicsRows(other);
  const std::vector<bynamerows::Partial> partial = {{is, rest}, {wd, rest}, {"box2D.dynamics.B2ContactManager", rest}};
  const auto failures = bynamerows::walk(rows, instanceOf, partial);
  EXPECT_TRUE(failures.empty()) << bynamerows::lines(failures);
}

TEST(SolverByName, TheHandlesAreTheWorldsOwnSolverAndFactory) {
  RestingBox s;
  B2ContactSolver& own = s.solver();
  ASSERT_GT(own.m_constraintCount, 0);
  core::Ref<core::Object> solver = s.member(*s.scene.world, "m_contactSolver");
  EXPECT_EQ(core::getField(*solver, "m_constraintCount").toInt(), own.m_constraintCount);
  // The island's handle finds the same solver.
  core::Ref<core::Object> viaIsland = s.member(*s.scene.world->m_island, "m_contactSolver");
  EXPECT_EQ(static_cast<ValueRef<B2ContactSolver>&>(*viaIsland).get(), &own);

  // A constraint's point read by name is the solver's own: a write reaches it.
  const Dynamic constraints = core::getField(*solver, "m_constraints");
  auto* list = constraints.as<core::Array>();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->size(), own.m_constraints.size());
  Dynamic first = (*list)[0];
  const Dynamic pointList = core::getField(first, "points");
  auto* points = pointList.as<core::Array>();
  ASSERT_NE(points, nullptr);
  ASSERT_EQ(points->size(), 2u);
  EXPECT_EQ(core::getField((*points)[0], "normalImpulse").toFloat(), own.m_constraints[0].points[0].normalImpulse);
  core::setField(*(*points)[1].asObject(), "tangentImpulse", Dynamic(0.75));
  EXPECT_EQ(own.m_constraints[0].points[1].tangentImpulse, 0.75);
  core::setField(*first.asObject(), "friction", Dynamic(0.125));
  EXPECT_EQ(own.m_constraints[0].friction, 0.125);
  // The handles find their constraint anew: still the solver's own once the list grew.
  own.reserve(static_cast<int32_t>(own.m_constraints.size()) + 64);
  EXPECT_EQ(core::getField(first, "friction").toFloat(), 0.125);
  core::setField(*first.asObject(), "friction", Dynamic(0.25));
  EXPECT_EQ(own.m_constraints[0].friction, 0.25);

  // Counts past what is there fail the assertion and change nothing.
  const int32_t count = own.m_constraintCount;
  expectSolverAssertion([&] { core::setField(*solver, "m_constraintCount", Dynamic(1 << 20)); }, "m_constraintCount");
  EXPECT_EQ(own.m_constraintCount, count);
  expectSolverAssertion([&] { core::setField(*first.asObject(), "pointCount", Dynamic(3)); }, "pointCount");

  // The factory makes a contact of the pair's kind, the register's first type as fixture A.
  core::Ref<core::Object> factory = s.member(*s.scene.world->m_contactManager, "m_contactFactory");
  Dynamic made = callSolverMember(*factory, "create", {Dynamic(s.ball), Dynamic(s.box)});
  auto* contact = made.as<box2D::dynamics::contacts::B2PolyAndCircleContact>();
  ASSERT_NE(contact, nullptr);
  EXPECT_EQ(contact->m_fixtureA, s.box);
  EXPECT_EQ(contact->m_fixtureB, s.ball);
  // The two orders of the mixed pair share one register, the factory's own.
  auto reg = [&](int a, int b) { return callSolverMember(*factory, "getRegister", {Dynamic(a), Dynamic(b)}); };
  EXPECT_EQ(core::getField(reg(0, 1), "primary").toInt(), 1);
  const Dynamic shared = reg(0, 1);
  EXPECT_EQ(shared.as<ValueRef<box2D::dynamics::contacts::B2ContactRegister>>()->get(),
            &s.scene.world->m_contactManager->m_contactFactory.getRegister(1, 0));
  const Dynamic registerRows = core::getField(*factory, "m_registers");
  auto* registers = registerRows.as<core::Array>();
  ASSERT_NE(registers, nullptr);
  ASSERT_EQ(registers->size(), 3u);
  expectSolverAssertion([&] { reg(3, 0); }, "getRegister(3, 0)");
}

TEST(SolverByName, CallsThatWouldGoThroughNullFailTheAssertion) {
  RestingBox s;
  const Dynamic step(box2d_test::dynamicsStep());
  // A solver whose constraint has no bodies.
  auto bare = core::make<ValueRef<B2ContactSolver>>();
  bare->get()->reserve(1);
  bare->get()->m_constraintCount = 1;
  for (const char* m : {"solveVelocityConstraints", "finalizeVelocityConstraints"})
    expectSolverAssertion([&] { callSolverMember(*bare, m, {}); }, m);
  expectSolverAssertion([&] { callSolverMember(*bare, "initVelocityConstraints", {step}); }, "initVelocityConstraints");
  expectSolverAssertion([&] { callSolverMember(*bare, "solvePositionConstraints", {Dynamic(0.2)}); },
                  "solvePositionConstraints");
  // A list holding something that is not a contact, or too short for its count.
  auto notContacts = core::make<core::Array>(std::vector<Dynamic>{Dynamic(1)});
  expectSolverAssertion([&] { callSolverMember(*bare, "initialize", {step, Dynamic(notContacts), Dynamic(1)}); },
                  "initialize with a number");
  expectSolverAssertion([&] { callSolverMember(*bare, "initialize", {step, Dynamic(notContacts), Dynamic(2)}); },
                  "initialize past the list");
  // The position manifold of a constraint without bodies.
  auto noBodies = core::make<ValueRef<B2ContactConstraint>>();
  noBodies->get()->pointCount = 1;
  core::Ref<core::Object> manifold = core::Class::forName("box2D.dynamics.contacts.B2PositionSolverManifold")->createInstance({});
  expectSolverAssertion([&] { callSolverMember(*manifold, "initialize", {Dynamic(noBodies)}); }, "psm initialize");

  // An island listing a contact without fixtures (one back in its pool).
  auto lone = core::make<B2Island>();
  lone->initialize(1, 1, 0, nullptr, &s.solver());
  auto pooled = core::make<box2D::dynamics::contacts::B2PolyAndCircleContact>();
  lone->addContact(pooled.get());
  expectSolverAssertion([&] { callSolverMember(*lone, "solveTOI", {step}); }, "island with a pooled contact");

  // Destroying a body the world's island lists makes the island forget its lists.
  ASSERT_GT(s.scene.world->m_island->m_bodyCount, 0);
  s.scene.world->destroyBody(s.box->getBody());
  EXPECT_EQ(core::getField(*s.scene.world->m_island, "m_bodyCount").toInt(), 0);
  EXPECT_EQ(core::getField(*s.scene.world->m_island, "m_contactCount").toInt(), 0);
  EXPECT_EQ(core::getField(core::getField(*s.scene.world, "m_contactSolver"), "m_constraintCount").toInt(), 0);
  callSolverMember(*s.scene.world->m_island, "solveTOI", {step});

  // An island that outlives its world forgets the world's solver: a handle read while
  // the world lived, and the island's own passes, fail the assertion.
  core::Ref<B2Island> island = s.scene.world->m_island;
  Dynamic solver = core::getField(*island, "m_contactSolver");
  ASSERT_FALSE(solver.isNull());
  s.scene.world = nullptr;
  EXPECT_TRUE(core::getField(*island, "m_contactSolver").isNull());
  EXPECT_TRUE(core::getField(*island, "m_listener").isNull());
  expectSolverAssertion([&] { core::getField(solver, "m_constraintCount"); }, "stale solver handle");
  expectSolverAssertion([&] { callSolverMember(*island, "solveTOI", {step}); }, "island solveTOI");
  expectSolverAssertion([&] { callSolverMember(*island, "report", {}); }, "island report");
  expectSolverAssertion([&] { callSolverMember(*island, "solve", {step, SolverRowsByName::wrap(B2Vec2(0, 10)), Dynamic(true)}); },
                  "island solve");
}

}  // namespace
