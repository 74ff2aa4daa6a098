// The joint classes reached by dotted name, as the engine's scripts use them.
#include <gtest/gtest.h>

#include <string>

#include "box2D/common/ValueRef.h"
#include "box2D/dynamics/joints/B2MouseJoint.h"
#include "box2D/dynamics/joints/B2RevoluteJoint.h"
#include "core/Class.h"
#include "core/Reflect.h"
#include "core/ThrownString.h"
#include "JointSupport.h"

namespace box2d_test {
namespace {

using box2D::common::ValueRef;
using namespace box2D::dynamics::joints;
using core::Dynamic;
using core::Name;

// Drives the joints through the reflection layer, where classes, fields, statics and methods are
// found by string and values travel as Dynamic. make puts the joints' package before a class name
// and passes any constructor arguments on. A definition is made this way, filled with setField,
// and given to the world's createJoint or to the static create; the results are then checked both
// by name and through the C++ classes. A name that is no longer registered shows up here at run
// time, since the compiler cannot see it.
core::Ref<core::Object> make(const std::string& cls, core::Args args = {}) {
  return core::createInstance("box2D.dynamics.joints." + cls, args);
}

TEST(JointByName, AHingeMadeAndFilledByNameWorksInTheWorld) {
  JointScene s;
  B2Body* rod = s.boxBody(1, 0, 1.0, 0.1);
  core::Ref<core::Object> def = make("B2RevoluteJointDef");
  ASSERT_TRUE(def);
  core::setField(*def, Name("bodyA"), Dynamic(s.world->getGroundBody()));
  core::setField(*def, Name("bodyB"), Dynamic(rod));
  // B2Vec2 is a plain value, so ValueRef wraps it in an object that a Dynamic can hold. The rod's
  // centre is at (1, 0), so the local point (-1, 0) puts the pin at the origin, where the ground's
  // anchor lies by default.
  core::setField(*def, Name("localAnchorB"), Dynamic(core::make<ValueRef<B2Vec2>>(B2Vec2(-1, 0))));
  core::setField(*def, Name("enableLimit"), Dynamic(true));
  core::setField(*def, Name("upperAngle"), Dynamic(0.25));
  core::setField(*def, Name("enableMotor"), Dynamic());  // null: false
  core::setField(*def, Name("lowerAngle"), Dynamic());   // null: 0
  EXPECT_FALSE(core::getField(*def, Name("enableMotor")).toBool());
  EXPECT_EQ(core::getField(*def, Name("lowerAngle")).toFloat(), 0.0);
  // A wrong-class object in a body field reads back null.
  core::setField(*def, Name("bodyA"), Dynamic(def));
  EXPECT_TRUE(core::getField(*def, Name("bodyA")).isNull());
  // The wrong object left the field null, and creating a joint with a null body throws, so the
  // ground body has to be set again.
  core::setField(*def, Name("bodyA"), Dynamic(s.world->getGroundBody()));

  Dynamic args[] = {Dynamic(def)};
  Dynamic made = core::callMethod(*s.world, Name("createJoint"), args);
  // Yields null if the call returned nothing or an object of another class.
  auto* hinge = dynamic_cast<B2RevoluteJoint*>(made.asObject());
  ASSERT_NE(hinge, nullptr);
  EXPECT_EQ(s.world->getJointCount(), 1);
  s.steps(200);
  EXPECT_LT(dist(hinge->getAnchorA(), hinge->getAnchorB()), 0.05);
  // Gravity swings the rod from 0 up to its upper stop at 0.25.
  EXPECT_NEAR(core::callMethod(*hinge, Name("getJointAngle"), {}).toFloat(), 0.25, 0.035);
  Dynamic anchor = core::callMethod(*hinge, Name("getAnchorB"), {});
  EXPECT_NEAR(core::getField(anchor, Name("x")).toFloat(), 0.0, 0.05);

  // Two checks are nested: the inner catch compares the text and throws again, and the outer macro
  // fails if nothing was thrown. Without the outer one, a call that simply returned would pass.
  EXPECT_THROW(
      {
        try {
          core::setField(*def, Name("noSuchField"), Dynamic(1));
        } catch (const core::ThrownString& e) {
          EXPECT_EQ(e.text(), "Invalid field:noSuchField");
          throw;
        }
      },
      core::ThrownString);
}

TEST(JointByName, EveryDefinitionHasItsTypeAndDefaults) {
  JointScene s;
  const char* names[] = {"B2RevoluteJointDef", "B2PrismaticJointDef", "B2DistanceJointDef",
                         "B2PulleyJointDef",   "B2MouseJointDef",     "B2GearJointDef",
                         "B2LineJointDef",     "B2WeldJointDef",      "B2FrictionJointDef"};
  // The names are listed in the order of the kind numbers, so index i must give type i + 1; the
  // gear at index 5 is kind 6.
  for (int i = 0; i < 9; ++i) {
    core::Ref<core::Object> def = make(names[i]);
    ASSERT_TRUE(def) << names[i];
    EXPECT_EQ(core::getField(*def, Name("type")).toInt(), i + 1) << names[i];
  }
  EXPECT_EQ(core::getField(*make("B2DistanceJointDef"), Name("length")).toFloat(), 1.0);
  EXPECT_TRUE(core::getField(*make("B2PulleyJointDef"), Name("collideConnected")).toBool());
  EXPECT_EQ(core::getField(*make("B2PulleyJointDef"), Name("ratio")).toFloat(), 1.0);
  EXPECT_EQ(core::getField(*make("B2MouseJointDef"), Name("frequencyHz")).toFloat(), 5.0);
  EXPECT_EQ(core::getField(*make("B2MouseJointDef"), Name("dampingRatio")).toFloat(), 0.7);
  EXPECT_EQ(core::getField(*make("B2GearJointDef"), Name("ratio")).toFloat(), 1.0);
  // The definition is a temporary that ends with this statement; the Dynamic keeps the axis
  // readable on the next line.
  Dynamic axis = core::getField(*make("B2LineJointDef"), Name("localAxisA"));
  EXPECT_EQ(core::getField(axis, Name("x")).toFloat(), 1.0);
  axis = core::getField(*make("B2PrismaticJointDef"), Name("localAxisA"));
  EXPECT_EQ(core::getField(axis, Name("x")).toFloat(), 1.0);
  Dynamic ground = core::getField(*make("B2PulleyJointDef"), Name("groundAnchorA"));
  EXPECT_EQ(core::getField(ground, Name("x")).toFloat(), -1.0);
  // No definition names these two helper classes, so they are made directly to show that they are
  // registered and need no arguments.
  EXPECT_TRUE(make("B2JointEdge"));
  EXPECT_TRUE(make("B2Jacobian"));
}

TEST(JointByName, StaticsAndTheFactory) {
  JointScene s(0.0);
  const core::Class* joint = core::Class::forName("box2D.dynamics.joints.B2Joint");
  const core::Class* def = core::Class::forName("box2D.dynamics.joints.B2JointDef");
  ASSERT_NE(joint, nullptr);
  ASSERT_NE(def, nullptr);
  EXPECT_EQ(core::getStatic(*def, Name("CENTER")).toString(), "center");
  // The joint kinds and limit states are the physics' own numbers, not reachable by name.
  for (const char* constant : {"e_unknownJoint", "e_revoluteJoint", "e_prismaticJoint", "e_distanceJoint",
                               "e_pulleyJoint", "e_mouseJoint", "e_gearJoint", "e_lineJoint", "e_weldJoint",
                               "e_frictionJoint", "e_inactiveLimit", "e_atLowerLimit", "e_atUpperLimit",
                               "e_equalLimits"}) {
    // Looks for each constant in three ways. A missing static reads as null and refuses a write
    // with false, whereas writing an unknown instance field throws.
    EXPECT_EQ(joint->findStatic(Name(constant)), nullptr) << constant;
    EXPECT_TRUE(core::getStatic(*joint, Name(constant)).isNull()) << constant;
    EXPECT_FALSE(core::setStatic(*joint, Name(constant), Dynamic(1))) << constant;
  }
  const core::Class* pulley = core::Class::forName("box2D.dynamics.joints.B2PulleyJoint");
  EXPECT_EQ(core::getStatic(*pulley, Name("b2_minPulleyLength")).toFloat(), 2.0);
  const core::Class* revolute = core::Class::forName("box2D.dynamics.joints.B2RevoluteJoint");
  EXPECT_TRUE(core::getStatic(*revolute, Name("tImpulse")).isObject());

  core::Ref<core::Object> d = make("B2WeldJointDef");
  // The scene's world owns these bodies, but the joint made from them below is not linked into
  // that world.
  core::setField(*d, Name("bodyA"), Dynamic(s.boxBody(0, 0)));
  core::setField(*d, Name("bodyB"), Dynamic(s.boxBody(1, 0)));
  Dynamic args[] = {Dynamic(d), Dynamic()};  // the allocator argument is ignored
  Dynamic j = core::callStatic(*joint, Name("create"), args);
  ASSERT_TRUE(j.isObject());
  EXPECT_EQ(core::callMethod(*j.asObject(), Name("getType"), {}).toInt(), B2Joint::e_weldJoint);
  EXPECT_EQ(s.world->getJointCount(), 0);  // made by name, in no world
  Dynamic destroyArgs[] = {j};
  core::callMethod(*s.world, Name("destroyJoint"), destroyArgs);  // not linked: nothing happens
  EXPECT_EQ(s.world->getJointCount(), 0);
  // args still refers to this same definition, so the next create sees the new type. 10 is past
  // the last kind, 9, and gives null instead of throwing.
  core::setField(*d, Name("type"), Dynamic(10));
  EXPECT_TRUE(core::callStatic(*joint, Name("create"), args).isNull());

  // A joint made by name from its definition.
  core::setField(*d, Name("type"), Dynamic(B2Joint::e_weldJoint));
  // Calls the constructor directly, without the factory table. The type was put back first because
  // args shares the definition.
  core::Ref<core::Object> weld = make("B2WeldJoint", args);
  ASSERT_TRUE(weld);
  EXPECT_TRUE(core::getField(*weld, Name("m_impulse")).isObject());
}

TEST(JointByName, AMouseTargetGivenByNameIsHeldAndFollowed) {
  JointScene s(0.0);
  B2Body* b = s.boxBody(0, 0);
  core::Ref<core::Object> def = make("B2MouseJointDef");
  core::setField(*def, Name("bodyA"), Dynamic(s.world->getGroundBody()));
  core::setField(*def, Name("bodyB"), Dynamic(b));
  core::setField(*def, Name("maxForce"), Dynamic(1000.0));
  Dynamic args[] = {Dynamic(def)};
  Dynamic joint = core::callMethod(*s.world, Name("createJoint"), args);
  ASSERT_TRUE(joint.isObject());
  // Declared outside the block so that a reference to the vector remains once v and targetArgs are
  // gone.
  Dynamic target;
  {
    auto v = core::make<ValueRef<B2Vec2>>(B2Vec2(2, 1));
    target = Dynamic(v);
    Dynamic targetArgs[] = {target};
    core::callMethod(*joint.asObject(), Name("setTarget"), targetArgs);
  }
  // Compares identity, not coordinates: the joint must return the very object it was given.
  EXPECT_EQ(core::callMethod(*joint.asObject(), Name("getTarget"), {}).asObject(), target.asObject());
  // Changes the shared vector without calling setTarget again, so the body can reach (-2, 1) only
  // if the joint reads the vector afresh as it steps.
  core::setField(*target.asObject(), Name("x"), Dynamic(-2.0));
  s.steps(200);
  EXPECT_LT(dist(b->getPosition(), B2Vec2(-2, 1)), 0.1);
}

}  // namespace
}  // namespace box2d_test
