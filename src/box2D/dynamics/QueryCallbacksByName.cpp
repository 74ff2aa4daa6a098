// The world's three query callbacks reached by name: the query's parameters each holds,
// and its step for one proxy. The world hands out handles on its own instances.
#include "box2D/collision/B2DynamicTreeBroadPhase.h"
#include "box2D/collision/B2DynamicTreeNode.h"
#include "box2D/collision/shapes/B2Shape.h"
#include "box2D/common/ByName.h"
#include "box2D/dynamics/AABBQueryCallback.h"
#include "box2D/dynamics/PointQueryCallback.h"
#include "box2D/dynamics/ShapeQueryCallback.h"

namespace box2D::dynamics {

namespace {
// The shared members: the broad phase (read only: the world sets it per query), the
// caller's callback, and the step for one proxy, which needs both and a proxy.
template <class C>
void registerQueryCallback(core::ClassBuilder<common::ValueRef<C>>& b) {
  using H = common::ValueRef<C>;
  b.computed("broadPhase", [](const H& h) { return h->broadPhase; })
      .computed(
          "callbackMethod", [](const H& h) { return h->callbackMethod; },
          [](H& h, const core::Ref<core::Function>& f) { h->callbackMethod = f; })
      .dynamicMethod("queryCallback", [](H& h, core::Args a) {
        auto* proxy = core::arg(a, 0).as<collision::B2DynamicTreeNode>();
        common::B2Settings::b2Assert(proxy != nullptr && h->broadPhase != nullptr);
        return core::Dynamic(h->queryCallback(proxy));
      });
}
}  // namespace

core::Class& AABBQueryCallback::staticClass() {
  static core::Class c{"box2D.dynamics.AABBQueryCallback"};
  return c;
}

void AABBQueryCallback::registerClass() {
  core::ClassBuilder<common::ValueRef<AABBQueryCallback>> b(staticClass());
  registerQueryCallback(b);
}

core::Class& ShapeQueryCallback::staticClass() {
  static core::Class c{"box2D.dynamics.ShapeQueryCallback"};
  return c;
}

void ShapeQueryCallback::registerClass() {
  using H = common::ValueRef<ShapeQueryCallback>;
  core::ClassBuilder<H> b(staticClass());
  registerQueryCallback(b);
  b.computed(
      "shape", [](const H& h) { return h->shape; },
      [](H& h, const core::Ref<collision::shapes::B2Shape>& s) { h->shape = s; });
  common::ByName::member(b, "transform", &ShapeQueryCallback::transform);
}

core::Class& PointQueryCallback::staticClass() {
  static core::Class c{"box2D.dynamics.PointQueryCallback"};
  return c;
}

void PointQueryCallback::registerClass() {
  core::ClassBuilder<common::ValueRef<PointQueryCallback>> b(staticClass());
  registerQueryCallback(b);
  common::ByName::member(b, "p", &PointQueryCallback::p);
}

}  // namespace box2D::dynamics
