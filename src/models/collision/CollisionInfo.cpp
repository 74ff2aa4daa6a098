#include "models/collision/CollisionInfo.h"

#include "core/Array.h"
#include "core/ClassBuilder.h"

namespace com::tessary::models::collision {

DD_DEFINE_CLASS(CollisionInfo, "com.tessary.models.collision.CollisionInfo")

// Never destroyed: records held by other statics may outlive the pool.
core::Ref<core::Array>& CollisionInfo::infoArray = *new core::Ref<core::Array>(core::make<core::Array>());

void CollisionInfo::reset() {
  max = 0;
  min = 0;
  maskA = nullptr;
  maskB = nullptr;
  solidCollision = true;
}

core::Ref<CollisionInfo> CollisionInfo::getCollisionInfo() {
  auto& items = infoArray->items();
  while (!items.empty()) {
    core::Ref<CollisionInfo> info = items.back().asRef<CollisionInfo>();
    items.pop_back();
    if (info) return info;
  }
  return core::make<CollisionInfo>();
}

void CollisionInfo::recycle(CollisionInfo* info) {
  if (info) infoArray->push(core::Dynamic(info));
}

void CollisionInfo::resetStatics() { infoArray = core::make<core::Array>(); }

void CollisionInfo::registerClass() {
  core::ClassBuilder<CollisionInfo>(staticClass())
      .ctor<>()
      .field("max", &CollisionInfo::max)
      .field("min", &CollisionInfo::min)
      .field("maskA", &CollisionInfo::maskA)
      .field("maskB", &CollisionInfo::maskB)
      .field("solidCollision", &CollisionInfo::solidCollision)
      .method("reset", &CollisionInfo::reset)
      .staticMethod("getCollisionInfo", &CollisionInfo::getCollisionInfo)
      .staticMethod("recycle", &CollisionInfo::recycle)
      .staticMethod("resetStatics", &CollisionInfo::resetStatics)
      // The pool itself: a record a script pushes is handed out again. The name
      // cannot be rebound, so the pool's operations always have a list.
      .staticField("infoArray", &infoArray, true);
}

}  // namespace com::tessary::models::collision
