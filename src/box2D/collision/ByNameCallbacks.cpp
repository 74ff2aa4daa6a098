/*
 * Lets callers known only by name serve as tree callbacks, converting the proxy to a dynamic
 * argument and the dynamic result back to a bool or an optional fraction.
 */
#include "box2D/collision/ByNameCallbacks.h"

#include "box2D/collision/B2DynamicTreeNode.h"
#include "box2D/collision/B2RayCastInput.h"
#include "box2D/common/ByName.h"
#include "core/Reflect.h"

namespace box2D::collision {

bool ByNameCallbacks::Query::queryCallback(B2DynamicTreeNode* proxy) {
  static constexpr core::Name kQueryCallback{"queryCallback"};
  const core::Dynamic arg(static_cast<const core::Object*>(proxy));
  return core::callMethod(target_, kQueryCallback, core::Args(&arg, 1)).toBool();
}

RayCastCallback ByNameCallbacks::rayCast(const core::Dynamic& fn) {
  core::Ref<core::Function> f = fn.asRef<core::Function>();
  if (!f) return {};
  // Capturing f by value keeps the function alive as long as the callback exists. The query
  // adapter holds a plain reference instead, so its target must outlive it.
  return [f](const B2RayCastInput& subInput, B2DynamicTreeNode* proxy) -> std::optional<double> {
    const core::Dynamic result = (*f)(common::ByName::wrap(subInput), static_cast<const core::Object*>(proxy));
    if (result.isNull()) return std::nullopt;
    return result.toFloat();
  };
}

}  // namespace box2D::collision
