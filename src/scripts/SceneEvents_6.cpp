/*
 * Keeps init and declaration empty, so this scene runs no listeners.
 */
#include "scripts/SceneEvents_6.h"

namespace scripts {

DD_DEFINE_SCENE_SCRIPT(SceneEvents_6)

void SceneEvents_6::declare(Declaration<Self>&) {}

void SceneEvents_6::init() {}

}  // namespace scripts
