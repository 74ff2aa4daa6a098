#pragma once
// The neighbour flags of an autotile cell: one bit per neighbour that does not
// hold the same tile. The corner bits run clockwise from the top-left, the
// side bits left, top, right, bottom. Constants only.

#include <cstdint>

#include "core/Object.h"

namespace com::tessary::models::scene {

class Autotile : public core::Object {
  DD_OBJECT(Autotile)

 public:
  static constexpr int32_t NO_AUTOTILE_DATA = 0;
  static constexpr int32_t CORNER_TL = 1;
  static constexpr int32_t CORNER_TR = 2;
  static constexpr int32_t CORNER_BR = 4;
  static constexpr int32_t CORNER_BL = 8;
  static constexpr int32_t SIDE_L = 16;
  static constexpr int32_t SIDE_T = 32;
  static constexpr int32_t SIDE_R = 64;
  static constexpr int32_t SIDE_B = 128;
};

}  // namespace com::tessary::models::scene
