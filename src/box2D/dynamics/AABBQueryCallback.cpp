#include "box2D/dynamics/AABBQueryCallback.h"

#include "box2D/collision/B2DynamicTreeBroadPhase.h"
#include "box2D/dynamics/B2Fixture.h"
#include "core/ThrownString.h"

namespace box2D::dynamics {

bool AABBQueryCallback::queryCallback(collision::B2DynamicTreeNode* proxy) {
  // A proxy a script planted by name stands for no fixture: the search goes on past it.
  auto* fixture = B2Fixture::ofProxy(proxy, broadPhase->getUserData(proxy));
  if (!fixture) return true;
  if (!callbackMethod) throw core::ThrownString("Null Function Pointer");
  return (*callbackMethod)(static_cast<const core::Object*>(fixture)).toBool();
}

}  // namespace box2D::dynamics
