// The world's box query: reports every fixture whose fat box overlaps the query box to the
// caller's callback (fixture -> truth value; no value counts as false). One per world;
// refers to the broad phase and keeps the last query's callback.
#pragma once

#include "box2D/collision/QueryCallback.h"
#include "core/Function.h"
#include "core/Ref.h"

namespace box2D::collision {
class B2DynamicTreeBroadPhase;
}

namespace box2D::dynamics {

class AABBQueryCallback : public collision::QueryCallback {
 public:
  // Reflection: the class registered under the dotted name (the world's instance reaches
  // scripts through a ValueRef handle).
  static core::Class& staticClass();
  static void registerClass();

  collision::B2DynamicTreeBroadPhase* broadPhase = nullptr;
  core::Ref<core::Function> callbackMethod;

  bool queryCallback(collision::B2DynamicTreeNode* proxy) override;
};

}  // namespace box2D::dynamics
