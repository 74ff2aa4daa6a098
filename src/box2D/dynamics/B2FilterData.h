// The category, mask and group record every fixture carries. No collision decision reads
// it (the collision-group filter decides by groupID); it is copied in and out. A value.
#pragma once

#include <cstdint>

#include "core/Object.h"
#include "core/Ref.h"

namespace box2D::dynamics {

class B2FilterData : public core::Object {
  DD_OBJECT(B2FilterData)

 public:
  int32_t categoryBits = 0x0001;
  int32_t maskBits = 0xFFFF;
  int32_t groupIndex = 0;

  core::Ref<B2FilterData> copy() const { return core::make<B2FilterData>(*this); }
};

}  // namespace box2D::dynamics
