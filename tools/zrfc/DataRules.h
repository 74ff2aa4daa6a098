#pragma once
// The rules that the engine's readers rely on beyond the field kinds, checked
// on a record's source: one colour or gradient background and layer orders
// 0 to n-1 per scene, unique region ids other than -1, an event snippet that
// no snippet of the same record repeats, animation frame grids above 0, tile
// ids that fit the tile file's 16 bits, complete autotile flags, and sliding
// joints with an axis. Holds no state.

#include <string>

#include <nlohmann/json.hpp>

#include "Diagnostics.h"

namespace zrfc {

class DataRules {
 public:
  // Checks the record of the named type given as its JSON object at path.
  static void check(const std::string& source, const std::string& type, const nlohmann::json& record,
                    const std::string& path, Diagnostics& diagnostics);
};

}  // namespace zrfc
