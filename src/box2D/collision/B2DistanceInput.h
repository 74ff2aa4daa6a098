// The arguments of one distance query: two proxies, the transforms placing them and
// whether to correct for their radii. Refers to proxies and transforms owned by the caller.
#pragma once

#include "box2D/common/math/B2Transform.h"

#include "core/Object.h"
#include "core/Ref.h"

namespace core {
class Class;
}

namespace box2D::collision {

class B2DistanceProxy;

class B2DistanceInput {
 public:
  // Reflection: the class registered under the dotted name (values reach scripts through ValueRef).
  static core::Class& staticClass();
  static void registerClass();

  const B2DistanceProxy* proxyA = nullptr;
  const B2DistanceProxy* proxyB = nullptr;
  const common::math::B2Transform* transformA = nullptr;
  const common::math::B2Transform* transformB = nullptr;
  bool useRadii = false;


  // Keeps alive the objects behind the pointers when they were set by name.
  core::Ref<core::Object> keepProxyA, keepProxyB, keepTransformA, keepTransformB;
};

}  // namespace box2D::collision
