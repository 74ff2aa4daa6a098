#pragma once
// The scripting-call work's rows of the static-call table (ScriptCallRows.cpp).
// scriptCallRows() (StaticCallRows.h) holds the calls registered so far; the
// rows of the calls that wait on the actors work come after them.

#include "StaticCallRows.h"

namespace behavior_test {

// The calls on actors, layers, backgrounds, tiles, keys and attached images,
// written when the classes they forward to are in the engine.
const std::vector<StaticCallRow>& pendingScriptCallRows();

}  // namespace behavior_test
