#pragma once
// Allocations so far (testsupport::allocations) together with the slots the
// physics' pools have handed out, which the counter does not see: the count a
// benchmark or test of steady frames holds at zero.

#include <cstdint>

#include "box2D/common/Slots.h"
#include "support/AllocationCounter.h"

namespace testsupport {

inline uint64_t allocationsAndSlots() noexcept {
  return allocations() + box2D::common::SlotPool::slotsTaken();
}

}  // namespace testsupport
