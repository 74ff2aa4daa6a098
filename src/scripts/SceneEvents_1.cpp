/*
 * Leaves its scene without script behaviour: nothing is declared, nothing started.
 */
#include "scripts/SceneEvents_1.h"

namespace scripts {

DD_DEFINE_SCENE_SCRIPT(SceneEvents_1)

void SceneEvents_1::declare(Declaration<Self>&) {}

void SceneEvents_1::init() {}

}  // namespace scripts
