#pragma once
// The base of behaviours attached to the scene; also the empty script a
// behaviour gets when its class cannot be made. Nothing of its own.

#include "behavior/Script.h"

namespace com::tessary::behavior {

class SceneScript : public Script {
  DD_OBJECT(SceneScript)

 public:
  SceneScript() = default;
};

}  // namespace com::tessary::behavior
