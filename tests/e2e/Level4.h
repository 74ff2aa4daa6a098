#pragma once
// The packaged game running in process from its start, and its level "4"
// entered from "3" with a new game's state and the player walking right: for
// the allocation tests of the scenes' steady frames and of the level's
// scripts' listeners, which share one process as the game's scenes do.

#include <functional>
#include <vector>

#include "Playthrough.h"
#include "core/Function.h"

namespace playthrough {

class Level4 {
 public:
  // Launches the program: its first scene, the intro, is running.
  Level4();
  Run run;
  // Switches to the level as from "3" and lets the player walk right into it.
  void enter();
  // Every listener the level's scripts registered on the engine and on its
  // actors, each with arguments of its kind, ready to call.
  std::vector<std::function<void()>> listenerCalls();
};

}  // namespace playthrough
