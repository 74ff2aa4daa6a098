#include "models/collision/CollisionInfo.h"

#include "core/Array.h"
#include "core/ClassBuilder.h"

namespace com::tessary::models::collision {

DD_DEFINE_CLASS(CollisionInfo, "com.tessary.models.collision.CollisionInfo")

std::vector<core::Ref<CollisionInfo>> CollisionInfo::infoArray;

void CollisionInfo::reset() {
  max = 0;
  min = 0;
  maskA = nullptr;
  maskB = nullptr;
  solidCollision = true;
}

core::Ref<CollisionInfo> CollisionInfo::getCollisionInfo() {
  if (infoArray.empty()) return core::make<CollisionInfo>();
  core::Ref<CollisionInfo> info = std::move(infoArray.back());
  infoArray.pop_back();
  return info;
}

void CollisionInfo::recycle(CollisionInfo* info) {
  if (info) infoArray.emplace_back(info);
}

void CollisionInfo::resetStatics() { infoArray = {}; }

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
      // The pool as a list of its own (a copy): getCollisionInfo and recycle change it.
      .staticValue("infoArray", [] { return core::Dynamic(core::Array::of(infoArray)); });
}

}  // namespace com::tessary::models::collision
