/*
 * Registers the joint classes in one fixed sequence, B2Jacobian first and then each joint kind as
 * a pair, definition before joint. The definitions and joints build on base classes that the
 * caller registers beforehand.
 */
#include "box2D/dynamics/joints/registerJointClasses.h"

#include "box2D/dynamics/joints/B2DistanceJoint.h"
#include "box2D/dynamics/joints/B2DistanceJointDef.h"
#include "box2D/dynamics/joints/B2FrictionJoint.h"
#include "box2D/dynamics/joints/B2FrictionJointDef.h"
#include "box2D/dynamics/joints/B2GearJoint.h"
#include "box2D/dynamics/joints/B2GearJointDef.h"
#include "box2D/dynamics/joints/B2Jacobian.h"
#include "box2D/dynamics/joints/B2LineJoint.h"
#include "box2D/dynamics/joints/B2LineJointDef.h"
#include "box2D/dynamics/joints/B2MouseJoint.h"
#include "box2D/dynamics/joints/B2MouseJointDef.h"
#include "box2D/dynamics/joints/B2PrismaticJoint.h"
#include "box2D/dynamics/joints/B2PrismaticJointDef.h"
#include "box2D/dynamics/joints/B2PulleyJoint.h"
#include "box2D/dynamics/joints/B2PulleyJointDef.h"
#include "box2D/dynamics/joints/B2RevoluteJoint.h"
#include "box2D/dynamics/joints/B2RevoluteJointDef.h"
#include "box2D/dynamics/joints/B2WeldJoint.h"
#include "box2D/dynamics/joints/B2WeldJointDef.h"

namespace box2D::dynamics::joints {

void registerJointClasses() {
  // Each joint class fills its slot of the factory table as it registers.
  B2Jacobian::registerClass();
  // A new joint kind needs both lines of its pair here: the definition's, so that it can be
  // created and filled in by name, and the joint's, so that the factory can make it.
  B2RevoluteJointDef::registerClass();
  B2RevoluteJoint::registerClass();
  B2PrismaticJointDef::registerClass();
  B2PrismaticJoint::registerClass();
  B2DistanceJointDef::registerClass();
  B2DistanceJoint::registerClass();
  B2PulleyJointDef::registerClass();
  B2PulleyJoint::registerClass();
  B2MouseJointDef::registerClass();
  B2MouseJoint::registerClass();
  B2GearJointDef::registerClass();
  B2GearJoint::registerClass();
  B2LineJointDef::registerClass();
  B2LineJoint::registerClass();
  B2WeldJointDef::registerClass();
  // This call hands B2Joint::registerKind the weld kind and its maker; registering the definition
  // alone would leave that factory slot unfilled.
  B2WeldJoint::registerClass();
  B2FrictionJointDef::registerClass();
  B2FrictionJoint::registerClass();
}

}  // namespace box2D::dynamics::joints
