#pragma once
// One pair of groups that collide. The pair has no direction; the game model
// records it both ways. A plain value.

#include <cstdint>

#include "core/Object.h"

namespace com::tessary::models {

class CollisionGroupDef : public core::Object {
  DD_OBJECT(CollisionGroupDef)

 public:
  CollisionGroupDef(int32_t group1, int32_t group2) : group1(group1), group2(group2) {}

  int32_t group1;
  int32_t group2;
};

}  // namespace com::tessary::models
