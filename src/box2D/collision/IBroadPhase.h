// The broad phase as the world's contact manager and fixtures use it: proxies with fat
// boxes, new pairs once per update, box queries and ray casts.
#pragma once

#include <cstdint>

#include "box2D/collision/RayCastCallback.h"
#include "box2D/common/math/B2Vec2.h"

namespace core {
class Object;
}

namespace box2D::collision {

class B2AABB;
class B2DynamicTreeNode;
class B2RayCastInput;
class IContactManager;
class QueryCallback;

class IBroadPhase {
 public:
  virtual ~IBroadPhase() = default;
  virtual B2DynamicTreeNode* createProxy(const B2AABB& aabb, core::Object* userData) = 0;
  virtual void destroyProxy(B2DynamicTreeNode* proxy) = 0;
  virtual void moveProxy(B2DynamicTreeNode* proxy, const B2AABB& aabb, const common::math::B2Vec2& displacement) = 0;
  virtual bool testOverlap(const B2DynamicTreeNode* proxyA, const B2DynamicTreeNode* proxyB) const = 0;
  virtual core::Object* getUserData(const B2DynamicTreeNode* proxy) const = 0;
  virtual const B2AABB& getFatAABB(const B2DynamicTreeNode* proxy) const = 0;
  virtual int32_t getProxyCount() const = 0;
  virtual void updatePairs(IContactManager& contactManager) = 0;
  virtual void query(QueryCallback& callback, const B2AABB& aabb) = 0;
  virtual void rayCast(const RayCastCallback& callback, const B2RayCastInput& input) = 0;
  virtual void validate() = 0;
  virtual void rebalance(int32_t iterations) = 0;
};

}  // namespace box2D::collision
