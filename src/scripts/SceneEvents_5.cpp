/*
 * A scene script without attributes, whose start has no effect.
 */
#include "scripts/SceneEvents_5.h"

namespace scripts {

DD_DEFINE_SCENE_SCRIPT(SceneEvents_5)

void SceneEvents_5::declare(Declaration<Self>&) {}

void SceneEvents_5::init() {}

}  // namespace scripts
