// The edge contacts, their collider records, the debug drawing and the world's and
// body's scratch statics reached by name: a table of their members, and what the
// handles they give refer to.

#include <gtest/gtest.h>

#include "DynamicsByNameRows.h"
#include "GeometrySupport.h"
#include "WorldSupport.h"
#include "box2D/collision/B2Manifold.h"
#include "box2D/common/B2Color.h"
#include "box2D/common/ByName.h"
#include "box2D/common/math/B2Mat22.h"
#include "box2D/common/math/B2Sweep.h"
#include "box2D/common/math/B2Transform.h"
#include "box2D/collision/B2DynamicTreeBroadPhase.h"
#include "box2D/dynamics/B2ContactManager.h"
#include "box2D/dynamics/B2DebugDraw.h"
#include "box2D/dynamics/contacts/B2EdgeAndCircleContact.h"
#include "box2D/dynamics/contacts/B2PolyAndEdgeContact.h"
#include "box2D/registerClasses.h"
#include "core/Array.h"
#include "core/registerClasses.h"
#include "support/ByNameRows.h"

namespace {

using box2D::collision::B2Manifold;
using box2D::common::B2Color;
using EdgeRowsByName = box2D::common::ByName;
using box2D::common::ValueRef;
using box2D::common::math::B2Mat22;
using box2D::common::math::B2Transform;
using box2D::dynamics::contacts::B2EdgeAndCircleContact;
using box2D::dynamics::contacts::B2PolyAndEdgeContact;
using box2D::dynamics::contacts::ClipVertex;
using box2D::dynamics::contacts::EPAxis;
using box2D::dynamics::contacts::ReferenceFace;
using box2D::dynamics::contacts::TempPolygon;
using core::Dynamic;
using box2d_test::B2Body;
using box2d_test::B2EdgeShape;
using box2d_test::B2Fixture;
using box2d_test::B2FixtureDef;
using box2d_test::B2Vec2;
using box2d_test::B2World;
using box2d_test::Scene;

// An edge on a static body, a circle resting on it and a box resting on it.
struct EdgeScene {
  // A y of 0 is the level of the edges and negative y lies above it, as the placements below show.
  // The argument 0 asks for no gravity, so the bodies start from the small overlaps they are
  // given.
  Scene scene{0.0};
  // These plain pointers own nothing. The fixtures belong to bodies in the scene's world, so they
  // are good only while this struct and those bodies live.
  B2Fixture* edge = nullptr;
  B2Fixture* otherEdge = nullptr;
  B2Fixture* circle = nullptr;
  B2Fixture* box = nullptr;

  // Both registrations run before anything is looked up by name, and they run again for each scene
  // built, so they have to tolerate repeated calls.
  EdgeScene() {
    core::registerClasses();
    box2D::registerClasses();
    B2Body* ground = scene.body(0, 0, B2Body::b2_staticBody);
    edge = edgeOn(ground, B2Vec2(-2, 0), B2Vec2(2, 0));
    // The second edge starts where the first ends, at x 2. The circle and the box reach only from
    // x -0.5 to 0.5, so they overlap the first edge and never this one.
    otherEdge = edgeOn(ground, B2Vec2(2, 0), B2Vec2(4, 0));
    // The circle's lowest point is at -0.45 + 0.5 = 0.05 and the box's lower side at -0.49 + 0.5 =
    // 0.01. Both sink slightly into the edge at y 0, so an evaluation finds contact points without
    // the world having to step first.
    circle = scene.circle(scene.body(0, -0.45), 0.5);
    box = scene.box(scene.body(0, -0.49), 0.5, 0.5);
  }
  B2Fixture* edgeOn(B2Body* b, const B2Vec2& v1, const B2Vec2& v2) {
    auto fd = core::make<B2FixtureDef>();
    fd->shape = core::make<B2EdgeShape>(v1, v2);
    return b->createFixture(*fd);
  }
  static Dynamic object(const core::Object* o) { return Dynamic(o); }
};

// The vector wrapped here is a temporary, so the result has to carry its own value. This differs
// from a handle read out of a field, which can refer to a vector inside another object.
Dynamic edgeTestVec(double x, double y) { return EdgeRowsByName::wrap(B2Vec2(x, y)); }

// The test collects rows of class, member, kind of access and arguments, then walks them against
// live instances. It proves that names resolve and accept these argument types; the tests after it
// check the values.
TEST(EdgeContactsByName, EveryMemberOfTheTableResolves) {
  EdgeScene s;
  // These two contacts are made by hand and never enter the world's contact list. That is what
  // lets the table call reset on them by name, which a contact held by the world refuses.
  auto circleContact = core::make<B2EdgeAndCircleContact>();
  circleContact->reset(s.edge, s.circle);
  auto polyContact = core::make<B2PolyAndEdgeContact>();
  polyContact->reset(s.box, s.edge);
  const Dynamic edge = EdgeScene::object(s.edge), circle = EdgeScene::object(s.circle), box = EdgeScene::object(s.box);
  const Dynamic edgeShape = EdgeScene::object(s.edge->getShape());
  const Dynamic manifold = EdgeRowsByName::wrap(B2Manifold()), xf = EdgeRowsByName::wrap(B2Transform()), mat = EdgeRowsByName::wrap(B2Mat22());
  const Dynamic axis = EdgeRowsByName::wrap(EPAxis()), color = EdgeRowsByName::wrap(B2Color(1, 0, 0));
  // Each call builds a new list of two vertices. The clipping row needs one list to write to and
  // another to read from, so a single shared list would let the output overwrite the input.
  auto pair = [] {
    auto list = core::make<core::Array>();
    list->push(EdgeRowsByName::wrap(ClipVertex()));
    list->push(EdgeRowsByName::wrap(ClipVertex()));
    return Dynamic(list);
  };
  // Four corners go with the count of 4 given in the drawing rows, so those rows stay within the
  // list.
  auto square = core::make<core::Array>(std::vector<Dynamic>{edgeTestVec(0, 0), edgeTestVec(1, 0), edgeTestVec(1, 1), edgeTestVec(0, 1)});

  const char* const ec = "box2D.dynamics.contacts.B2EdgeAndCircleContact";
  const char* const pe = "box2D.dynamics.contacts.B2PolyAndEdgeContact";
  std::vector<bynamerows::Row> rows;
  for (const char* contact : {ec, pe}) {
    // The vertices have rows for reading only. What a read gives depends on the state of the
    // contact: before an evaluation there is no edge vector to refer to and the result is null.
    for (const char* v : {"m_v0", "m_v1", "m_v2", "m_v3"}) rows.push_back({contact, v, bynamerows::Kind::Read});
    rows.push_back({contact, "evaluate", bynamerows::Kind::Call});
    // One handle fills all three parameters here and in the next row. That is enough to show that
    // the call resolves, but it says nothing about the result it computes.
    rows.push_back({contact, "multiplyTransformsInverse", bynamerows::Kind::Call, {xf, xf, xf}});
    rows.push_back({contact, "multiplyRotationsInverse", bynamerows::Kind::Call, {mat, mat, mat}});
    rows.push_back({contact, "multiplyRotationVector", bynamerows::Kind::Call, {mat, edgeTestVec(1, 0), edgeTestVec(0, 0)}});
    rows.push_back({contact, "multiplyRotationVectorInverse", bynamerows::Kind::Call, {mat, edgeTestVec(1, 0), edgeTestVec(0, 0)}});
    rows.push_back({contact, "multiplyTransformVector", bynamerows::Kind::Call, {xf, edgeTestVec(1, 0), edgeTestVec(0, 0)}});
    rows.push_back({contact, "create", bynamerows::Kind::StaticCall});
    rows.push_back({contact, "destroy", bynamerows::Kind::StaticCall});
    for (const char* st : {"m_xf", "m_centroidB", "mat", "temp1", "temp2"})
      rows.push_back({contact, st, bynamerows::Kind::StaticReadWrite});
  }
  rows.push_back({ec, "reset", bynamerows::Kind::Call, {edge, circle}});
  rows.push_back({ec, "b2CollideEdgeAndCircle", bynamerows::Kind::Call,
                  {manifold, edgeShape, xf, EdgeScene::object(s.circle->getShape()), xf}});
  for (const char* st : {"q", "p", "e"}) rows.push_back({ec, st, bynamerows::Kind::StaticReadWrite});
  // The polygon contact is given the box first and the edge second, the reverse of the circle
  // contact's row. It puts the edge's fixture first itself.
  rows.push_back({pe, "reset", bynamerows::Kind::Call, {box, edge}});
  rows.push_back({pe, "m_front", bynamerows::Kind::ReadWrite});
  rows.push_back({pe, "m_radius", bynamerows::Kind::ReadWrite});
  rows.push_back({pe, "b2CollidePolyAndEdge", bynamerows::Kind::Call,
                  {manifold, edgeShape, xf, EdgeScene::object(s.box->getShape()), xf}});
  rows.push_back({pe, "computeEdgeSeparation", bynamerows::Kind::Call, {axis}});
  rows.push_back({pe, "computePolygonSeparation", bynamerows::Kind::Call, {axis}});
  for (const char* st : {"temp", "m_lowerLimit", "m_upperLimit", "m_polygonB", "edgeAxis", "polygonAxis", "perp", "n",
                         "rf", "edge0", "edge1", "edge2", "m_normal", "m_normal0", "m_normal1", "m_normal2"})
    rows.push_back({pe, st, bynamerows::Kind::StaticReadWrite});
  for (const char* st : {"ie", "clipPoints1", "clipPoints2"}) rows.push_back({pe, st, bynamerows::Kind::StaticRead});
  rows.push_back({pe, "clipSegmentToLine", bynamerows::Kind::StaticCall, {pair(), pair(), edgeTestVec(1, 0), Dynamic(0.5), Dynamic(0)}});

  const char* const axisCls = "box2D.dynamics.contacts.EPAxis";
  const char* const face = "box2D.dynamics.contacts.ReferenceFace";
  const char* const poly = "box2D.dynamics.contacts.TempPolygon";
  const char* const clip = "box2D.dynamics.contacts.ClipVertex";
  for (const char* f : {"type", "index", "separation"}) rows.push_back({axisCls, f, bynamerows::Kind::ReadWrite});
  for (const char* f : {"i1", "i2", "v1", "v2", "normal", "sideNormal1", "sideNormal2", "sideOffset1", "sideOffset2"})
    rows.push_back({face, f, bynamerows::Kind::ReadWrite});
  rows.push_back({poly, "vertices", bynamerows::Kind::Read});
  rows.push_back({poly, "normals", bynamerows::Kind::Read});
  rows.push_back({poly, "count", bynamerows::Kind::ReadWrite});
  rows.push_back({clip, "v", bynamerows::Kind::ReadWrite});
  rows.push_back({clip, "id", bynamerows::Kind::ReadWrite});
  rows.push_back({clip, "set", bynamerows::Kind::Call, {EdgeRowsByName::wrap(ClipVertex())}});

  const char* const draw = "box2D.dynamics.B2DebugDraw";
  rows.push_back({draw, "drawPolygon", bynamerows::Kind::Call, {Dynamic(square), Dynamic(4), color}});
  rows.push_back({draw, "drawSolidPolygon", bynamerows::Kind::Call, {Dynamic(square), Dynamic(4), color}});
  const char* const world = "box2D.dynamics.B2World";
  rows.push_back({world, "s_timestep2", bynamerows::Kind::StaticRead});
  rows.push_back({world, "s_timestep", bynamerows::Kind::StaticRead});
  for (const char* st : {"s_backupA", "s_backupB", "s_xf", "s_jointColor"})
    rows.push_back({world, st, bynamerows::Kind::StaticReadWrite});
  rows.push_back({"box2D.dynamics.B2Body", "s_xf1", bynamerows::Kind::StaticReadWrite});
  rows.push_back({world, "m_gravity", bynamerows::Kind::Read});
  rows.push_back({world, "m_aabb", bynamerows::Kind::Read});
  // A fixture of its own, filled, entered into the broad phase, moved and taken out.
  const char* const fixture = "box2D.dynamics.B2Fixture";
  auto def = core::make<B2FixtureDef>();
  def->shape = core::make<B2EdgeShape>(B2Vec2(0, 0), B2Vec2(1, 0));
  // This is the broad phase of the scene's own world, so the fixture rows below work on a live
  // structure. Their order matters: createProxy needs the shape that create brings, and
  // destroyProxy has to come last so that no proxy remains for a fixture that dies with the test.
  const Dynamic broadPhase(s.scene.world->m_contactManager->m_broadPhase);
  rows.push_back({fixture, "create", bynamerows::Kind::Call, {EdgeScene::object(s.edge->getBody()), xf, Dynamic(def)}});
  rows.push_back({fixture, "createProxy", bynamerows::Kind::Call, {broadPhase, xf}});
  rows.push_back({fixture, "synchronize", bynamerows::Kind::Call, {broadPhase, xf, xf}});
  rows.push_back({fixture, "destroyProxy", bynamerows::Kind::Call, {broadPhase}});
  rows.push_back({fixture, "tempAABB1", bynamerows::Kind::StaticReadWrite});
  rows.push_back({fixture, "tempAABB2", bynamerows::Kind::StaticReadWrite});
  const char* const contactCls = "box2D.dynamics.contacts.B2Contact";
  rows.push_back({contactCls, "m_nodeA", bynamerows::Kind::Read});
  rows.push_back({contactCls, "m_nodeB", bynamerows::Kind::Read});
  const Dynamic sweep = EdgeRowsByName::wrap(box2D::common::math::B2Sweep());
  rows.push_back({contactCls, "computeTOI", bynamerows::Kind::Call, {sweep, sweep}});
  rows.push_back({contactCls, "s_input", bynamerows::Kind::StaticReadWrite});
  // The world's query callbacks, as the last queries left them.
  auto everyFixture = core::Function::make([](core::Args) { return Dynamic(true); });
  // The box from -10 to 10 on both axes covers the whole scene, whose shapes lie between x -2 and
  // 4 and close to y 0.
  box2D::collision::B2AABB all;
  all.lowerBound.set(-10, -10);
  all.upperBound.set(10, 10);
  // One query of each kind runs before the walk, because the callback objects are fetched from the
  // world's fields further down. Without these calls there would be no used callback to test.
  s.scene.world->queryAABB(everyFixture, all);
  s.scene.world->queryShape(everyFixture, core::Ref<box2D::collision::shapes::B2Shape>(s.circle->getShape()), nullptr);
  s.scene.world->queryPoint(everyFixture, B2Vec2(0, 0));
  // The edge's proxy is one the world's broad phase really holds, so each queryCallback row can
  // find a fixture behind it.
  const Dynamic proxy(s.edge->m_proxy);
  std::vector<std::pair<const char*, const char*>> callbacks = {
      {"aabbQueryCallback", "box2D.dynamics.AABBQueryCallback"},
      {"shapeQueryCallback", "box2D.dynamics.ShapeQueryCallback"},
      {"pointQueryCallback", "box2D.dynamics.PointQueryCallback"}};
  for (auto [field, cls] : callbacks) {
    rows.push_back({world, field, bynamerows::Kind::Read});
    rows.push_back({cls, "broadPhase", bynamerows::Kind::Read});
    rows.push_back({cls, "callbackMethod", bynamerows::Kind::ReadWrite});
    rows.push_back({cls, "queryCallback", bynamerows::Kind::Call, {proxy}});
  }
  rows.push_back({"box2D.dynamics.ShapeQueryCallback", "shape", bynamerows::Kind::ReadWrite});
  rows.push_back({"box2D.dynamics.ShapeQueryCallback", "transform", bynamerows::Kind::ReadWrite});
  rows.push_back({"box2D.dynamics.PointQueryCallback", "p", bynamerows::Kind::ReadWrite});

  // One fixture serves all the fixture rows. A new instance for each row would lose what create
  // and createProxy had set up for the rows after them.
  auto freshFixture = core::make<B2Fixture>();
  // Picks the object on which a class's rows run. Classes that need a prepared state get the
  // objects made above, and the base contact class borrows the circle contact. The query callbacks
  // come from the world, and the rest are created without arguments. The return type is written
  // out because the branches return references to different types.
  auto instanceOf = [&](const core::Class& cls) -> core::Ref<core::Object> {
    if (&cls == &B2EdgeAndCircleContact::staticClass()) return circleContact;
    if (&cls == &B2PolyAndEdgeContact::staticClass()) return polyContact;
    if (&cls == &box2D::dynamics::contacts::B2Contact::staticClass()) return circleContact;
    if (&cls == &B2Fixture::staticClass()) return freshFixture;
    if (&cls == &B2World::staticClass()) return s.scene.world;
    for (auto [field, name] : callbacks)
      if (cls.name() == name) return core::Ref<core::Object>(core::getField(*s.scene.world, field).asObject());
    return cls.createInstance({});
  };
  // The classes this table walks only for what the edge contacts use: the
  // world's table walks the rest.
  box2d_test::DynamicsScene other;
  // The second scene stays in scope until the walk is over, so whatever its rows refer to is still
  // alive then.
  const std::vector<bynamerows::Row> rest = box2d_test::dynamicsRows(other);
  std::vector<bynamerows::Partial> partial;
  // Each of these five classes is paired with the same full list of rows from the other table, so
  // members covered there need no row here.
  for (const char* cls : {contactCls, fixture, world, "box2D.dynamics.B2Body", draw}) partial.push_back({cls, rest});
  const auto failures = bynamerows::walk(rows, instanceOf, partial);
  // The walk returns its failures together, so one run reports every broken name instead of
  // stopping at the first.
  EXPECT_TRUE(failures.empty()) << bynamerows::lines(failures);
}

TEST(EdgeContactsByName, TheVerticesAreTheEdgesOwnWhileTheContactHoldsThatEdge) {
  EdgeScene s;
  auto contact = core::make<B2EdgeAndCircleContact>();
  EXPECT_TRUE(core::getField(*contact, "m_v1").isNull());  // before the first evaluation
  // Reset only sets the pair; the evaluation after it fills the manifold and the vertex
  // references. The circle's centre is 0.45 from the edge with a radius of 0.5, which gives the
  // single point expected.
  contact->reset(s.edge, s.circle);
  contact->evaluate();
  EXPECT_EQ(contact->getManifold()->m_pointCount, 1);
  Dynamic v2 = core::getField(*contact, "m_v2");
  ASSERT_NE(v2.as<ValueRef<B2Vec2>>(), nullptr);
  EXPECT_EQ(core::getField(v2, "x").toFloat(), 2);
  // The handle is the edge's own vector, and keeps the edge alive.
  core::setField(*v2.asObject(), "y", Dynamic(0.25));
  auto& edgeShape = static_cast<B2EdgeShape&>(*s.edge->getShape());
  EXPECT_EQ(edgeShape.getVertex2().y, 0.25);
  // Comparing addresses shows that the handle refers to the shape's own member. Equal coordinates
  // would also pass for a copy.
  EXPECT_EQ(core::getField(*contact, "m_v3").as<ValueRef<B2Vec2>>()->get(), &edgeShape.m_v3);
  // Reset to another pair, the contact still refers to the first edge's vectors: by
  // name they read as null, not as vectors of an edge the contact no longer holds.
  contact->reset(s.otherEdge, s.circle);
  EXPECT_TRUE(core::getField(*contact, "m_v1").isNull());
  EXPECT_TRUE(core::getField(*contact, "m_v0").isNull());

  // Evaluated by name without fixtures, the contact fails the assertion.
  auto bare = core::make<B2PolyAndEdgeContact>();
  EXPECT_EQ(box2d_test::thrownBy([&] { core::callMethod(*bare, "evaluate", {}); }), "Assertion Failed");
}

TEST(EdgeContactsByName, AContactTheWorldHoldsIsNotResetByName) {
  EdgeScene s;
  s.scene.steps(2);
  // The count is a lower bound because the circle and the box, both centred at x 0, overlap each
  // other as well as the edge.
  ASSERT_GE(s.scene.world->getContactCount(), 2);
  box2D::dynamics::contacts::B2Contact* held = nullptr;
  // The loop runs to the end and keeps the last match. The list still owns the contact, so the
  // pointer is good only while the world keeps it.
  for (auto* c = s.scene.world->getContactList(); c; c = c->m_next.get())
    if (dynamic_cast<B2EdgeAndCircleContact*>(c)) held = c;
  ASSERT_NE(held, nullptr);
  const int before = s.scene.world->getContactCount();
  // The arguments are a valid pair for this kind of contact, the same that the table passes to
  // reset. The refusal therefore comes from the world holding the contact, not from bad arguments.
  EXPECT_EQ(box2d_test::thrownBy([&] { const Dynamic args[] = {Dynamic(s.edge), Dynamic(s.circle)};
    core::callMethod(*held, "reset", args); }),
            "Assertion Failed");
  // The links are walked as well as the count read, since a list cut in the middle could still
  // report its old count.
  int listed = 0;
  for (auto* c = s.scene.world->getContactList(); c; c = c->m_next.get()) ++listed;
  EXPECT_EQ(listed, before);
  s.scene.steps(2);  // the world still steps over every contact it holds
  EXPECT_EQ(s.scene.world->getContactCount(), before);
}

TEST(EdgeContactsByName, TheScratchStaticsAreTheCollidersOwn) {
  EdgeScene s;
  auto contact = core::make<B2PolyAndEdgeContact>();
  contact->reset(s.box, s.edge);
  ASSERT_EQ(contact->m_fixtureA, s.edge);  // the edge's fixture comes first
  const core::Class& cls = B2PolyAndEdgeContact::staticClass();
  // The evaluation has to come before the reads below, as it fills the static polygon and axis.
  // The box's lower side, from x -0.5 to 0.5, lies wholly along the edge, so there are two contact
  // points.
  contact->evaluate();
  EXPECT_EQ(contact->getManifold()->m_pointCount, 2);
  // The polygon in the edge's frame: its four corners, read through the static.
  Dynamic polygon = core::getStatic(cls, "m_polygonB");
  EXPECT_EQ(core::getField(polygon, "count").toInt(), 4);
  Dynamic corners = core::getField(polygon, "vertices");
  // The list may be longer than the polygon, so only its minimum size is checked; count says how
  // many entries are in use.
  ASSERT_GE(corners.as<core::Array>()->size(), 4u);
  EXPECT_EQ(core::getField(corners.as<core::Array>()->get(0), "x").toFloat(),
            B2PolyAndEdgeContact::m_polygonB.vertices[0].x);
  // A vector static reads as a handle on itself; a write copies the value in.
  Dynamic normal = core::getStatic(cls, "m_normal1");
  EXPECT_EQ(normal.as<ValueRef<B2Vec2>>()->get(), &B2PolyAndEdgeContact::m_normal1);
  // The write reaches the C++ static itself, and temp1 keeps (3, 4) after the test until something
  // else writes to it.
  ASSERT_TRUE(core::setStatic(cls, "temp1", edgeTestVec(3, 4)));
  EXPECT_EQ(B2PolyAndEdgeContact::temp1.y, 4);
  // The axis kind reads as the enumeration's value.
  Dynamic axis = core::getStatic(cls, "edgeAxis");
  EXPECT_EQ(core::getField(axis, "type").toString(), "Type.EDGE_A");
  // A segment clipped by name writes the kept points into the list given first.
  auto out = core::make<core::Array>(std::vector<Dynamic>{EdgeRowsByName::wrap(ClipVertex()), EdgeRowsByName::wrap(ClipVertex())});
  ClipVertex a, b;
  a.v = B2Vec2(-1, 0);
  b.v = B2Vec2(1, 0);
  auto in = core::make<core::Array>(std::vector<Dynamic>{EdgeRowsByName::wrap(a), EdgeRowsByName::wrap(b)});
  // The line is x = 0.5 with the kept side to its left. The start at x -1 has distance -1.5 and
  // stays; the end at x 1 has distance 0.5 and is cut. The crossing lies at 1.5 / (1.5 + 0.5) =
  // 0.75 of the way, so x is -1 + 0.75 * 2 = 0.5.
  const std::vector<Dynamic> args = {Dynamic(out), Dynamic(in), edgeTestVec(1, 0), Dynamic(0.5), Dynamic(0)};
  EXPECT_EQ(core::callStatic(cls, "clipSegmentToLine", core::Args(args)).toInt(), 2);
  EXPECT_EQ(EdgeRowsByName::valueOf<ClipVertex>((*out)[1]).v.x, 0.5);
}

TEST(EdgeContactsByName, TheWorldsDrawingStaticsAndStepRecord) {
  EdgeScene s;
  const core::Class& world = B2World::staticClass();
  EXPECT_EQ(core::getField(core::getStatic(world, "s_jointColor"), "color", true).toInt(), 0x7FCCCC);
  // A step has to run first, since it is what writes the length 0.01 into the static record.
  s.scene.steps(1);
  Dynamic step = core::getStatic(world, "s_timestep2");
  EXPECT_DOUBLE_EQ(core::getField(step, "dt").toFloat(), 0.01);
  // Held and dropped by name, the static record stays.
  step = Dynamic();
  EXPECT_DOUBLE_EQ(core::getField(core::getStatic(world, "s_timestep2"), "dt").toFloat(), 0.01);
  // The debug drawer's polygons by name read as many vertices as the count says, and
  // no more than the list holds.
  auto drawer = core::make<box2D::dynamics::B2DebugDraw>();
  auto two = core::make<core::Array>(std::vector<Dynamic>{edgeTestVec(0, 0), edgeTestVec(1, 0)});
  // The count of 5 exceeds the two vertices in the list on purpose. Trusting it would read three
  // entries past the end.
  const std::vector<Dynamic> args = {Dynamic(two), Dynamic(5), EdgeRowsByName::wrap(B2Color(0, 1, 0))};
  EXPECT_NO_THROW(core::callMethod(*drawer, "drawSolidPolygon", core::Args(args)));
}

}  // namespace
