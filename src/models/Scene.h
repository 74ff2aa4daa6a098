#pragma once
// One level or screen of the game. The game model makes one per scene list
// entry, knowing only its identifier and name; the scene work fills and
// drops its content when the engine enters and leaves it.

#include <cstdint>
#include <string>

#include "core/Object.h"
#include "core/Ref.h"

namespace com::tessary::models {

class Scene : public core::Object {
  DD_OBJECT(Scene)

 public:
  Scene(int32_t ID, std::string name) : ID(ID), name(std::move(name)) {}

  int32_t ID;
  std::string name;
  // The colour or gradient fill drawn under the layers; null while the scene
  // is not loaded or has none.
  core::Ref<core::Object> colorBackground;
};

}  // namespace com::tessary::models
