// The joint base: the kind table, linking by the world and what destroying keeps.
#include <gtest/gtest.h>

#include "box2D/dynamics/contacts/B2Contact.h"
#include "box2D/dynamics/joints/B2Joint.h"
#include "box2D/dynamics/joints/B2JointDef.h"
#include "box2D/dynamics/joints/B2JointEdge.h"
#include "core/ThrownString.h"
#include "WorldSupport.h"

namespace box2d_test {
namespace {

using box2D::dynamics::joints::B2Joint;
using box2D::dynamics::joints::B2JointDef;

// Puts a joint that does nothing into the factory table, so creation, linking and destruction can
// be tested without solver behaviour getting in the way. Each test keeps the factory that
// registerKind hands back, registers CountingJoint::make in its slot and restores the kept one at
// the end, because the table is shared with whatever runs later. B2Joint::create exercises the
// table alone, while the world's createJoint also links the result into the world's and both
// bodies' lists.
class CountingJoint : public B2Joint {
 public:
  using B2Joint::B2Joint;
  static inline int made = 0;
  static core::Ref<B2Joint> make(const B2JointDef& def) {
    ++made;
    return core::make<CountingJoint>(def);
  }
  B2Vec2 getAnchorA() override { return B2Vec2(); }
  B2Vec2 getAnchorB() override { return B2Vec2(); }
  B2Vec2 getReactionForce(double) override { return B2Vec2(); }
  double getReactionTorque(double) override { return 0.0; }
  void initVelocityConstraints(const box2D::dynamics::B2TimeStep&) override {}
  void solveVelocityConstraints(const box2D::dynamics::B2TimeStep&) override {}
  bool solvePositionConstraints(double) override { return true; }
};

TEST(JointBase, CreateDispatchesOnlyFilledSlotsOfKindsOneToNine) {
  Scene s;
  auto def = core::make<B2JointDef>();
  def->bodyA = s.body(0, 0);
  def->bodyB = s.body(1, 0);
  const B2Joint::Factory line = B2Joint::registerKind(B2Joint::e_lineJoint, &CountingJoint::make);
  CountingJoint::made = 0;
  // 0, -1 and 10 lie outside the kinds 1 to 9; the gear kind lies inside, but its slot holds no
  // factory here.
  for (int32_t type : {0, -1, 10, B2Joint::e_gearJoint}) {
    def->type = type;
    EXPECT_FALSE(B2Joint::create(*def)) << type;
    EXPECT_EQ(s.world->createJoint(*def), nullptr);
  }
  EXPECT_EQ(s.world->getJointCount(), 0);
  EXPECT_EQ(def->bodyA->getJointList(), nullptr);
  def->type = B2Joint::e_lineJoint;
  core::Ref<B2Joint> j = B2Joint::create(*def);
  ASSERT_TRUE(j);
  EXPECT_EQ(CountingJoint::made, 1);
  EXPECT_EQ(j->getType(), B2Joint::e_lineJoint);
  EXPECT_EQ(j->ID, 0);

  // The kind is registered, so only the equal bodies can make create throw.
  def->bodyB = def->bodyA;
  try {
    B2Joint::create(*def);
    FAIL();
  } catch (const core::ThrownString& e) {
    EXPECT_EQ(e.text(), "Assertion Failed");
  }
  B2Joint::registerKind(B2Joint::e_lineJoint, line);
}

TEST(JointBase, WorldLinksJointsAndAJointStopsItsBodiesColliding) {
  Scene s(0.0);
  const B2Joint::Factory weld = B2Joint::registerKind(B2Joint::e_weldJoint, &CountingJoint::make);
  B2Body* a = s.body(0, 0);
  s.box(a, 0.5, 0.5);
  B2Body* b = s.body(0.9, 0);
  s.box(b, 0.5, 0.5);
  s.steps(1);
  // The contact has to exist before the joints do, or there would be nothing for createJoint to
  // flag.
  ASSERT_EQ(s.world->getContactCount(), 1);
  auto def = core::make<B2JointDef>();
  def->type = B2Joint::e_weldJoint;
  def->bodyA = a;
  def->bodyB = b;
  B2Joint* j1 = s.world->createJoint(*def);
  B2Joint* j2 = s.world->createJoint(*def);
  // New joints go to the head of the lists, so j2 comes before j1.
  EXPECT_EQ(s.world->getJointList(), j2);
  EXPECT_EQ(a->getJointList()->joint, j2);
  EXPECT_EQ(a->getJointList()->other, b);
  EXPECT_EQ(b->getJointList()->other, a);
  // Creating the joint only flags the contact for filtering; the next step removes it.
  EXPECT_TRUE(s.world->getContactList()->m_flags & box2D::dynamics::contacts::B2Contact::e_filterFlag);
  EXPECT_FALSE(b->shouldCollide(a));
  s.steps(1);
  EXPECT_EQ(s.world->getContactCount(), 0);

  // Keeps j2 alive once the world lets go of it, since its links are read below.
  core::Ref<B2Joint> keep(j2);
  s.world->destroyJoint(j2);
  EXPECT_EQ(j2->getNext(), j1);
  EXPECT_EQ(s.world->getJointList(), j1);
  EXPECT_EQ(s.world->getJointCount(), 1);
  EXPECT_EQ(a->getJointList()->joint, j1);
  // The edge's link is cleared, unlike the joint's own next pointer, which still leads to j1.
  EXPECT_EQ(j2->m_edgeA.next, nullptr);
  s.world->destroyBody(a);
  EXPECT_EQ(s.world->getJointCount(), 0);
  EXPECT_EQ(b->getJointList(), nullptr);
  B2Joint::registerKind(B2Joint::e_weldJoint, weld);
}

}  // namespace
}  // namespace box2d_test
