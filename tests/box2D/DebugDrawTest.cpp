// Debug drawing through a recording target: colours by body state, joint segments and
// the flags.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "box2D/common/B2Color.h"
#include "box2D/dynamics/B2DebugDraw.h"
#include "box2D/dynamics/B2DebugDrawTarget.h"
#include "box2D/dynamics/joints/B2Joint.h"
#include "box2D/dynamics/joints/B2JointDef.h"
#include "WorldSupport.h"

namespace box2d_test {
namespace {

using box2D::common::B2Color;
using box2D::dynamics::B2DebugDraw;
using box2D::dynamics::B2DebugDrawTarget;
using box2D::dynamics::joints::B2Joint;
using box2D::dynamics::joints::B2JointDef;

// Keeps the drawing calls in the order they arrive, so tests can compare what was drawn without a
// real surface.
class RecordingTarget : public B2DebugDrawTarget {
 public:
  struct Call {
    std::string op;
    // The meaning of a, b and c depends on op: coordinates for moves and lines, thickness then
    // alpha for lineStyle, alpha alone for beginFill. Colours go to rgb, which stays -1 for calls
    // without one.
    double a = 0, b = 0, c = 0;
    int32_t rgb = -1;
  };
  std::vector<Call> calls;
  void clear() override { calls.push_back({"clear"}); }
  void lineStyle(double t, int32_t rgb, double alpha) override { calls.push_back({"lineStyle", t, alpha, 0, rgb}); }
  void moveTo(double x, double y) override { calls.push_back({"moveTo", x, y}); }
  void lineTo(double x, double y) override { calls.push_back({"lineTo", x, y}); }
  void beginFill(int32_t rgb, double alpha) override { calls.push_back({"beginFill", alpha, 0, 0, rgb}); }
  void endFill() override { calls.push_back({"endFill"}); }
  void drawCircle(double x, double y, double r) override { calls.push_back({"drawCircle", x, y, r}); }
  // Fill colours are left out, so an outlined and filled shape is not counted twice.
  std::vector<int32_t> lineColours() const {
    std::vector<int32_t> out;
    for (const auto& c : calls)
      if (c.op == "lineStyle") out.push_back(c.rgb);
    return out;
  }
};

// A joint kind with fixed anchors, for the drawing rules of the other kinds.
class AnchoredJoint : public B2Joint {
 public:
  using B2Joint::B2Joint;
  // Has the signature registerKind expects, so it can stand in as the factory of a joint type.
  static core::Ref<B2Joint> make(const B2JointDef& def) { return core::make<AnchoredJoint>(def); }
  B2Vec2 getAnchorA() override { return B2Vec2(1, 1); }
  B2Vec2 getAnchorB() override { return B2Vec2(2, 2); }
  B2Vec2 getReactionForce(double) override { return B2Vec2(); }
  double getReactionTorque(double) override { return 0.0; }
  // The drawing tests do not step the world, so the solver methods can be empty.
  void initVelocityConstraints(const box2D::dynamics::B2TimeStep&) override {}
  void solveVelocityConstraints(const box2D::dynamics::B2TimeStep&) override {}
  bool solvePositionConstraints(double) override { return true; }
};

struct DrawScene {
  Scene s{0.0};
  core::Ref<RecordingTarget> target = core::make<RecordingTarget>();
  core::Ref<B2DebugDraw> draw = core::make<B2DebugDraw>();
  DrawScene() {
    draw->setSprite(target);
    // World data reaches the recorder in two links: the world calls draw, and draw writes to
    // target.
    s.world->setDebugDraw(draw);
  }
};

TEST(DebugDraw, ShapeColoursFollowTheBodyState) {
  DrawScene d;
  d.s.box(d.s.body(0, 0, B2Body::b2_staticBody), 1, 1, 0.0);
  d.s.box(d.s.body(5, 0), 1, 1);
  B2Body* off = d.s.body(10, 0);
  d.s.circle(off, 1);
  off->setActive(false);
  d.draw->setFlags(B2DebugDraw::e_shapeBit);
  d.s.world->drawDebugData();
  // The target is wiped before anything is drawn, so clear must be the first call.
  ASSERT_EQ(d.target->calls.front().op, "clear");
  // Body list order: newest first.
  EXPECT_EQ(d.target->lineColours(), (std::vector<int32_t>{0x7F7F4C, 0xE5B2B2, 0x7FE57F}));
}

TEST(DebugDraw, FlagsZeroOnlyClears) {
  DrawScene d;
  d.s.box(d.s.body(0, 0), 1, 1);
  d.draw->setFlags(0);
  d.s.world->drawDebugData();
  ASSERT_EQ(d.target->calls.size(), 1u);
  EXPECT_EQ(d.target->calls[0].op, "clear");
}

TEST(DebugDraw, AJointOnTheGroundBodyDrawsAnchorToAnchorAndBodyBToItsAnchor) {
  DrawScene d;
  // The table of joint kinds is shared, so the previous factory is kept and registered again at
  // the end.
  const B2Joint::Factory revolute = B2Joint::registerKind(B2Joint::e_revoluteJoint, &AnchoredJoint::make);
  B2Body* b = d.s.body(4, 0);
  auto def = core::make<B2JointDef>();
  def->type = B2Joint::e_revoluteJoint;
  // With the ground as body A, the line from that body to its anchor is left out, so two segments
  // are expected rather than three.
  def->bodyA = d.s.world->getGroundBody();
  def->bodyB = b;
  ASSERT_NE(d.s.world->createJoint(*def), nullptr);
  d.draw->setFlags(B2DebugDraw::e_jointBit);
  d.s.world->drawDebugData();
  std::vector<std::string> ops;
  std::vector<std::pair<double, double>> points;
  int styles = 0;
  for (const auto& c : d.target->calls) {
    if (c.op == "lineStyle") {
      EXPECT_EQ(c.rgb, 0x7FCCCC);
      ++styles;
    }
    if (c.op == "moveTo" || c.op == "lineTo") points.emplace_back(c.a, c.b);
  }
  EXPECT_GT(styles, 0) << "the joint's colour is set";
  // p1-p2 then x2-p2.
  const std::vector<std::pair<double, double>> expected{{1, 1}, {2, 2}, {4, 0}, {2, 2}};
  EXPECT_EQ(points, expected);
  B2Joint::registerKind(B2Joint::e_revoluteJoint, revolute);
}

TEST(DebugDraw, PrimitivesScaleAndNeverReadPastTheirArray) {
  DrawScene d;
  d.draw->setDrawScale(10);
  const B2Vec2 tri[3] = {B2Vec2(0, 0), B2Vec2(1, 0), B2Vec2(0, 1)};
  // The count of 99 is far beyond the three vertices given and must be cut to the array's real
  // size.
  d.draw->drawPolygon(tri, 99, B2Color(1, 0, 0));
  int lines = 0;
  for (const auto& c : d.target->calls) lines += c.op == "lineTo";
  EXPECT_EQ(lines, 4);  // three vertices and the closing line
  // Vertex 1 has x = 1, which the scale of 10 turns into 10.
  EXPECT_EQ(d.target->calls[3].a, 10.0);  // lineTo vertex 1, scaled
  auto none = core::make<B2DebugDraw>();
  // There is nothing to compare here; the check is that the call returns without touching a
  // missing target.
  none->drawSegment(B2Vec2(0, 0), B2Vec2(1, 1), B2Color(1, 1, 1));  // no target: nothing
}

}  // namespace
}  // namespace box2d_test
