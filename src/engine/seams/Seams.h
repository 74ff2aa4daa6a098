#pragma once
// The installed implementation of each seam to a subsystem not built yet. Each
// starts as its default (the Default*.cpp files); a test installs its own and
// the previous one is returned so it can be put back.
// The seams refer to the installed objects; whoever installs one keeps it
// alive. Each seam's header says which work deletes it.

#include "engine/seams/GraphicsSeam.h"

namespace com::tessary::seams {

GraphicsSeam& graphics();

// Returns the previous implementation; null restores the default.
GraphicsSeam* install(GraphicsSeam* s);

// The default.
GraphicsSeam& defaultGraphics();

}  // namespace com::tessary::seams
