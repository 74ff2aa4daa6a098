#pragma once
// The rows of the static-call table: each static call of Script with the
// kinds its parameters convert to and the defaults of its trailing ones.
// Each work keeps the rows of its own families in its own file.

#include <string>
#include <vector>

#include "core/Class.h"

namespace behavior_test {

struct StaticCallRow {
  std::string name;
  std::vector<core::FieldKind> parameters;
  std::vector<core::Dynamic> defaults;
};

// BehaviorCallRows.cpp: the behaviour work's families.
const std::vector<StaticCallRow>& behaviorCallRows();
// ScriptCallRows.cpp: the scripting-call work's families.
const std::vector<StaticCallRow>& scriptCallRows();

}  // namespace behavior_test
