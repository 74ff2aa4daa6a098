// The world's shape query: reports the fixtures whose shapes overlap the query shape under
// its transform. One per world; keeps the last query's shape and callback.
#pragma once

#include "box2D/collision/QueryCallback.h"
#include "box2D/common/math/B2Transform.h"
#include "core/Function.h"
#include "core/Ref.h"

namespace box2D::collision {
class B2DynamicTreeBroadPhase;
namespace shapes {
class B2Shape;
}
}  // namespace box2D::collision

namespace box2D::dynamics {

class ShapeQueryCallback : public collision::QueryCallback {
 public:
  // Reflection: the class registered under the dotted name (the world's instance reaches
  // scripts through a ValueRef handle).
  static core::Class& staticClass();
  static void registerClass();

  collision::B2DynamicTreeBroadPhase* broadPhase = nullptr;
  core::Ref<collision::shapes::B2Shape> shape;
  common::math::B2Transform transform;
  core::Ref<core::Function> callbackMethod;

  bool queryCallback(collision::B2DynamicTreeNode* proxy) override;
};

}  // namespace box2D::dynamics
