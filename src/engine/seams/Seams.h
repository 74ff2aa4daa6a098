#pragma once
// The installed implementation of each seam to a subsystem not built yet. Each
// starts as its default (the Default*.cpp and EmptyScene.cpp files); a test
// installs its own and the previous one is returned so it can be put back.
// The seams refer to the installed objects; whoever installs one keeps it
// alive. Each seam's header says which work deletes it.

#include "engine/seams/GraphicsSeam.h"
#include "engine/seams/SceneDisplaySeam.h"

namespace com::tessary::seams {

SceneDisplaySeam& sceneDisplay();
GraphicsSeam& graphics();

// Each returns the previous implementation; null restores the default.
SceneDisplaySeam* install(SceneDisplaySeam* s);
GraphicsSeam* install(GraphicsSeam* s);

// The defaults.
SceneDisplaySeam& emptyScene();
GraphicsSeam& defaultGraphics();

}  // namespace com::tessary::seams
