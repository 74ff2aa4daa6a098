/*
 * Lets a pair be constructed by name from two integers, group1 first, and exposes both as fields.
 */
#include "models/CollisionGroupDef.h"

#include "core/ClassBuilder.h"

namespace com::tessary::models {

DD_DEFINE_CLASS(CollisionGroupDef, "com.tessary.models.CollisionGroupDef")

void CollisionGroupDef::registerClass() {
  core::ClassBuilder<CollisionGroupDef>(staticClass())
      .ctor<int32_t, int32_t>()
      .field("group1", &CollisionGroupDef::group1)
      .field("group2", &CollisionGroupDef::group2);
}

}  // namespace com::tessary::models
