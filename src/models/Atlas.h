#pragma once
// A group of resources whose graphics and sounds load and unload together.
// Built only by the game model; the data loader flips `active`. Owns its
// member identifier list.

#include <cstdint>
#include <string>
#include <vector>

#include "core/Object.h"

namespace com::tessary::models {

class Atlas : public core::Object {
  DD_OBJECT(Atlas)

 public:
  // active starts equal to allScenes.
  Atlas(int32_t ID, std::string name, bool allScenes, std::vector<int32_t> members);

  int32_t ID;
  std::string name;
  bool allScenes;
  bool active;
  std::vector<int32_t> members;
};

}  // namespace com::tessary::models
