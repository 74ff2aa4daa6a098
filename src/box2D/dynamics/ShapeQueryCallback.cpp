#include "box2D/dynamics/ShapeQueryCallback.h"

#include "box2D/collision/B2DynamicTreeBroadPhase.h"
#include "box2D/collision/shapes/B2Shape.h"
#include "box2D/dynamics/B2Body.h"
#include "box2D/dynamics/B2Fixture.h"
#include "core/ThrownString.h"

namespace box2D::dynamics {

bool ShapeQueryCallback::queryCallback(collision::B2DynamicTreeNode* proxy) {
  // A script may have written the shape null by name between queries.
  if (!shape) throw core::ThrownString("Null Object Reference");
  // A proxy a script planted by name stands for no fixture: the search goes on past it.
  auto* fixture = B2Fixture::ofProxy(proxy, broadPhase->getUserData(proxy));
  if (!fixture) return true;
  if (!collision::shapes::B2Shape::testOverlap(*shape, transform, *fixture->getShape(),
                                               fixture->getBody()->getTransform()))
    return true;
  if (!callbackMethod) throw core::ThrownString("Null Function Pointer");
  return (*callbackMethod)(static_cast<const core::Object*>(fixture)).toBool();
}

}  // namespace box2D::dynamics
