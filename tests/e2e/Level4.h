#pragma once
// The packaged level "4" running in process, entered from "3" with a new
// game's state and the player walking right: for the step benchmark and the
// allocation test of its scripts' listeners.

#include <functional>
#include <vector>

#include "Playthrough.h"
#include "core/Function.h"

namespace playthrough {

class Level4 {
 public:
  Level4();
  Run run;
  // Every listener the level's scripts registered on the engine and on its
  // actors, each with arguments of its kind, ready to call.
  std::vector<std::function<void()>> listenerCalls();
};

}  // namespace playthrough
