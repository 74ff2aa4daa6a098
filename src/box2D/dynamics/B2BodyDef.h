// The construction record of a body: type, pose, velocities, dampings, switches, owner,
// and the engine's group, ignore-gravity and material values (the last four read only by
// the actor). Owns its velocity vector and, unless made by B2Body::getDefinition, the
// vector position points at; the body copies every value and keeps no reference.
#pragma once

#include <cstdint>

#include "box2D/common/math/B2Vec2.h"
#include "core/Object.h"

namespace box2D::dynamics {

class ContactOwner;

class B2BodyDef : public core::Object {
  DD_OBJECT(B2BodyDef)

 public:
  int32_t type = 0;  // B2Body::b2_staticBody
  // The world position of the body origin: the definition's own vector, or, from
  // getDefinition, the body's own position vector.
  common::math::B2Vec2* position = &m_ownPosition;
  double angle = 0.0;
  common::math::B2Vec2 linearVelocity;
  double angularVelocity = 0.0;
  double linearDamping = 0.0;
  double angularDamping = 0.0;
  bool allowSleep = true;
  bool awake = true;
  bool fixedRotation = false;
  bool bullet = false;
  bool active = true;
  ContactOwner* userData = nullptr;
  double inertiaScale = 1.0;
  int32_t groupID = 3;
  bool ignoreGravity = false;
  double friction = 0.0;
  double bounciness = 0.0;
  double mass = 0.0;
  double aMass = 0.0;

  B2BodyDef() = default;
  B2BodyDef(const B2BodyDef&) = delete;
  B2BodyDef& operator=(const B2BodyDef&) = delete;

 private:
  common::math::B2Vec2 m_ownPosition;
};

}  // namespace box2D::dynamics
