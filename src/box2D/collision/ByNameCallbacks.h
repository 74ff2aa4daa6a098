// Adapters from by-name callers to the tree's callbacks: an object whose queryCallback
// method is called by name, and a function value as the ray-cast callback. They refer to
// the caller's object or function for the duration of one query or cast.
#pragma once

#include "box2D/collision/QueryCallback.h"
#include "box2D/collision/RayCastCallback.h"
#include "core/Dynamic.h"

namespace box2D::collision {

class ByNameCallbacks {
 public:
  ByNameCallbacks() = delete;

  class Query : public QueryCallback {
   public:
    explicit Query(core::Object& target) : target_(target) {}
    // The method's result as a truth value; no value counts as false.
    bool queryCallback(B2DynamicTreeNode* proxy) override;

   private:
    core::Object& target_;
  };

  // An empty callback when the value is not a function (the cast then fails at its first leaf).
  static RayCastCallback rayCast(const core::Dynamic& fn);
};

}  // namespace box2D::collision
