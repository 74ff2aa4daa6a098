/*
 * Gives its scene a script that starts and registers nothing.
 */
#include "scripts/SceneEvents_4.h"

namespace scripts {

DD_DEFINE_SCENE_SCRIPT(SceneEvents_4)

void SceneEvents_4::declare(Declaration<Self>&) {}

void SceneEvents_4::init() {}

}  // namespace scripts
