#pragma once
// The installed implementation of each seam to a later subsystem. Each starts
// as the empty scene's default; a subsystem (or a test) installs its own and
// the previous one is returned so it can be put back. The seams refer to the
// installed objects; whoever installs one keeps it alive.

#include "engine/seams/ActorSeam.h"
#include "engine/seams/BehaviorSeam.h"
#include "engine/seams/GameDataSeam.h"
#include "engine/seams/GraphicsSeam.h"
#include "engine/seams/InputSeam.h"
#include "engine/seams/PhysicsSeam.h"
#include "engine/seams/SceneDisplaySeam.h"

namespace com::tessary::seams {

InputSeam& input();
GameDataSeam& gameData();
SceneDisplaySeam& sceneDisplay();
ActorSeam& actors();
PhysicsSeam& physics();
BehaviorSeam& behaviors();
GraphicsSeam& graphics();

// Each returns the previous implementation; null restores the default.
InputSeam* install(InputSeam* s);
GameDataSeam* install(GameDataSeam* s);
SceneDisplaySeam* install(SceneDisplaySeam* s);
ActorSeam* install(ActorSeam* s);
PhysicsSeam* install(PhysicsSeam* s);
BehaviorSeam* install(BehaviorSeam* s);
GraphicsSeam* install(GraphicsSeam* s);

}  // namespace com::tessary::seams
