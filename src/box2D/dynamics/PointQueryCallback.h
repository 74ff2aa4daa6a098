// The world's point query: reports the fixtures that contain the point. One per world;
// keeps the last query's point and callback.
#pragma once

#include "box2D/collision/QueryCallback.h"
#include "box2D/common/math/B2Vec2.h"
#include "core/Function.h"
#include "core/Ref.h"

namespace box2D::collision {
class B2DynamicTreeBroadPhase;
}

namespace box2D::dynamics {

class PointQueryCallback : public collision::QueryCallback {
 public:
  // Reflection: the class registered under the dotted name (the world's instance reaches
  // scripts through a ValueRef handle).
  static core::Class& staticClass();
  static void registerClass();

  collision::B2DynamicTreeBroadPhase* broadPhase = nullptr;
  core::Ref<core::Function> callbackMethod;
  common::math::B2Vec2 p;

  bool queryCallback(collision::B2DynamicTreeNode* proxy) override;
};

}  // namespace box2D::dynamics
