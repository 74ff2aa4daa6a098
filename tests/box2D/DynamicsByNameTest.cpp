// The world, its bodies, fixtures, contacts, island, contact manager and debug
// drawer reached by name: every registered name walked, and what the calls did.

#include <gtest/gtest.h>

#include "DynamicsByNameRows.h"
#include "JointSupport.h"

namespace box2d_test {
namespace {

TEST(DynamicsByName, EveryNameOfTheWorldAndItsPartsHasARowThatWorks) {
  DynamicsScene s;
  const int32_t bodies = s.scene.world->getBodyCount();
  const int32_t joints = s.scene.world->getJointCount();
  // The world's two switches are the process's: the rows set them, the test
  // puts them back for the suites after it.
  const bool warmStarting = B2World::m_warmStarting, continuous = B2World::m_continuousPhysics;
  const auto failures = bynamerows::walk(dynamicsRows(s), dynamicsInstances(s));
  B2World::setWarmStarting(warmStarting);
  B2World::setContinuousPhysics(continuous);
  EXPECT_TRUE(failures.empty()) << bynamerows::lines(failures);

  // The calls reached the objects they were made on. A body was made, one
  // destroyed and one split off; the one merged in is left without fixtures.
  EXPECT_EQ(s.scene.world->getBodyCount(), bodies + 1 - 1 + 1);
  EXPECT_EQ(s.toMerge->getFixtureList(), nullptr);
  EXPECT_EQ(s.body->m_userData, static_cast<ContactOwner*>(s.owner.get()));
  EXPECT_EQ(s.loose->m_userData, static_cast<ContactOwner*>(s.owner.get()));
  EXPECT_EQ(s.scene.world->getJointCount(), joints);  // one made, one destroyed
  EXPECT_EQ(s.edgeA->getNextEdge(), s.edgeB);
  EXPECT_EQ(s.edgeB->getPrevEdge(), s.edgeA);
  EXPECT_EQ(s.scene.world->m_debugDraw, s.draw);
  EXPECT_EQ(s.draw->getFlags(), 1 | 2);
  EXPECT_EQ(s.draw->getDrawScale(), 30);
  EXPECT_EQ(s.scene.world->getGravity()->y, 9);
  EXPECT_TRUE(s.body->isFixedRotation());
  EXPECT_TRUE(s.body->isBullet());
  EXPECT_FALSE(s.body->isSleepingAllowed());
  EXPECT_EQ(s.body->getLinearDamping(), 0.1);
  EXPECT_EQ(s.loose->getBody(), s.body);
  EXPECT_EQ(s.loose->getDensity(), 2);
  EXPECT_EQ(s.island->m_bodyCount, 0);  // cleared last
  EXPECT_EQ(s.controller->getBodyList(), nullptr);
  s.scene.steps(10);  // what the calls left still steps
  EXPECT_TRUE(finite(s.body));
}

}  // namespace
}  // namespace box2d_test
