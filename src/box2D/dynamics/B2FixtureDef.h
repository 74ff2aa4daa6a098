// The construction record of a fixture: the shape to attach (copied by the fixture),
// its owner, material, sensor switch, filter record and collision group. Holds a
// reference to its shape and owns its filter record.
#pragma once

#include <cstdint>

#include "box2D/dynamics/B2FilterData.h"
#include "core/Object.h"
#include "core/Ref.h"

namespace box2D::collision::shapes {
class B2Shape;
}

namespace box2D::dynamics {

class ContactOwner;

class B2FixtureDef : public core::Object {
  DD_OBJECT(B2FixtureDef)

 public:
  core::Ref<collision::shapes::B2Shape> shape;
  ContactOwner* userData = nullptr;  // the owning actor; by name only actors are kept
  double friction = 0.2;
  double restitution = 0.0;
  double density = 0.0;
  bool isSensor = false;
  core::Ref<B2FilterData> filter = core::make<B2FilterData>();
  int32_t groupID = 3;  // -1000: the owning body's group

  B2FixtureDef();
  ~B2FixtureDef() override;
};

}  // namespace box2D::dynamics
