// The world and its classes reached by name.
#include <gtest/gtest.h>

#include "box2D/common/ValueRef.h"
#include "box2D/registerClasses.h"
#include "core/Class.h"
#include "core/Reflect.h"
#include "core/ThrownString.h"
#include "core/registerClasses.h"
#include "WorldSupport.h"

namespace box2d_test {
namespace {

TEST(WorldByName, WorldIsMadeByNameAndItsStaticsAreWritable) {
  core::registerClasses();
  box2D::registerClasses();
  const core::Class* cls = core::Class::forName("box2D.dynamics.B2World");
  ASSERT_NE(cls, nullptr);
  auto gravity = core::make<box2D::common::ValueRef<B2Vec2>>(B2Vec2(0, 10));
  core::Dynamic args[] = {core::Dynamic(gravity), core::Dynamic(false)};
  core::Ref<core::Object> made = core::createInstance("box2D.dynamics.B2World", args);
  auto* world = dynamic_cast<B2World*>(made.get());
  ASSERT_NE(world, nullptr);
  EXPECT_EQ(world->getBodyCount(), 1);
  EXPECT_EQ(world->getGravity()->y, 10.0);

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
  B2Body* b = s.body(0.9, 0);
  s.box(b, 0.5, 0.5);
  s.steps(1);
  core::Dynamic edge = core::callMethod(*a, core::Name("getContactList"), {});
  ASSERT_TRUE(edge.isObject());
  EXPECT_EQ(core::getField(edge, core::Name("other")).asObject(), b);
  EXPECT_EQ(core::getField(edge, core::Name("contact")).asObject(), s.world->getContactList());
  EXPECT_TRUE(core::getField(edge, core::Name("next")).isNull());
  EXPECT_TRUE(core::callMethod(*a, core::Name("getJointList"), {}).isNull());
  // A by-name call without its object argument throws instead of reading null.
  EXPECT_THROW(core::callMethod(*s.world, core::Name("destroyBody"), {}), core::ThrownString);
  EXPECT_EQ(s.world->getBodyCount(), 3);
}

}  // namespace
}  // namespace box2d_test
