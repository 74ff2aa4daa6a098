// Base of every joint definition: the kind, the two bodies, whether they still collide,
// opaque user data and the engine's scene identifiers. Refers to its bodies only.
#pragma once

#include <cstdint>

#include "core/Dynamic.h"
#include "core/Object.h"
#include "core/Ref.h"

namespace box2D::dynamics {
class B2Body;
}

namespace box2D::dynamics::joints {

class B2JointDef : public core::Object {
  DD_OBJECT(B2JointDef)

 public:
  static const char* const CENTER;  // "center"

  int32_t type = 0;  // B2Joint::e_unknownJoint
  core::Dynamic userData;
  B2Body* bodyA = nullptr;
  B2Body* bodyB = nullptr;
  bool collideConnected = false;
  int32_t ID = 0;      // scene joint identifier
  int32_t actor1 = 0;  // identifier of the actor owning bodyA
  int32_t actor2 = 0;  // identifier of the actor owning bodyB
  // The bodies (and, for a gear, the joints) a script wrote by name, kept alive while the
  // definition names them: the fields are plain pointers, which would dangle once the
  // script's world let the bodies go.
  core::Ref<core::Object> m_heldA;
  core::Ref<core::Object> m_heldB;

  B2JointDef() = default;
  // Keeps bodyA and bodyB alive as they are now; called by every by-name write of them.
  void holdBodies();
};

}  // namespace box2D::dynamics::joints
