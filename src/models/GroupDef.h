#pragma once
// One actor group of the game file: identifier and name. A plain value held
// by the game model.

#include <cstdint>
#include <string>

#include "core/Object.h"

namespace com::tessary::models {

class GroupDef : public core::Object {
  DD_OBJECT(GroupDef)

 public:
  GroupDef(int32_t ID, std::string name) : ID(ID), name(std::move(name)) {}

  int32_t ID;
  std::string name;
};

}  // namespace com::tessary::models
