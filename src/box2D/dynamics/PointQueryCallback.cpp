/*
 * Tests one broad-phase proxy's fixture against the point p and consults the callback only on a
 * hit.
 */
#include "box2D/dynamics/PointQueryCallback.h"

#include "box2D/collision/B2DynamicTreeBroadPhase.h"
#include "box2D/dynamics/B2Fixture.h"
#include "core/ThrownString.h"

namespace box2D::dynamics {

bool PointQueryCallback::queryCallback(collision::B2DynamicTreeNode* proxy) {
  auto* fixture = static_cast<B2Fixture*>(broadPhase->getUserData(proxy));
  // A miss returns true, so the search goes on.
  if (!fixture->testPoint(p)) return true;
  if (!callbackMethod) throw core::ThrownString("Null Function Pointer");
  return (*callbackMethod)(static_cast<const core::Object*>(fixture)).toBool();
}

}  // namespace box2D::dynamics
