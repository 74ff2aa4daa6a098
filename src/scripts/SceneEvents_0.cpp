/*
 * Defines a scene script with no attributes and an empty init.
 */
#include "scripts/SceneEvents_0.h"

namespace scripts {

DD_DEFINE_SCENE_SCRIPT(SceneEvents_0)

void SceneEvents_0::declare(Declaration<Self>&) {}

void SceneEvents_0::init() {}

}  // namespace scripts
