// Told about joints and fixtures that go because their body is destroyed. The base does
// nothing; the world refers to an installed listener and keeps it alive.
#pragma once

#include "core/Object.h"

namespace box2D::dynamics {

class B2Fixture;
namespace joints {
class B2Joint;
}

class B2DestructionListener : public core::Object {
  DD_OBJECT(B2DestructionListener)

 public:
  virtual void sayGoodbyeJoint(joints::B2Joint* joint) { (void)joint; }
  virtual void sayGoodbyeFixture(B2Fixture* fixture) { (void)fixture; }
};

}  // namespace box2D::dynamics
