#pragma once
// One autotile layout: tiles per frame block and, for each of the 256
// neighbour-flag values, the index of a distinct look. Looks are told apart by
// the identity of their Corners objects and numbered in order of first use.
// Shares the Corners objects it is given.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/Ref.h"
#include "models/scene/Corners.h"

namespace com::tessary::models::scene {

class AutotileFormat : public core::Object {
  DD_OBJECT(AutotileFormat)

 public:
  // cornersByFlag[f] is the look of flags value f; missing entries are null.
  AutotileFormat(std::string name, int32_t id, int32_t tilesAcross, int32_t tilesDown,
                 const std::vector<core::Ref<Corners>>& cornersByFlag);

  int32_t autotileArrayLength = 0;
  int32_t defaultAnimationIndex = 0;
  std::string name;
  int32_t id;
  int32_t tilesAcross;
  int32_t tilesDown;
  std::array<int32_t, 256> animIndex{};
  std::vector<core::Ref<Corners>> animCorners;
};

}  // namespace com::tessary::models::scene
