#pragma once
// The event class of scene 1: it has no events of its own, registers nothing
// and answers every message with nothing.

#include "scripts/ScriptFrame.h"

namespace scripts {

class SceneEvents_1 : public com::tessary::behavior::SceneScript {
  DD_SCENE_SCRIPT(SceneEvents_1)
};

}  // namespace scripts
