#pragma once
// JSON convention of the layer and the engine: members keep document order,
// and integers stay apart from floats.

#include <nlohmann/json.hpp>

namespace platform::io {

using Json = nlohmann::ordered_json;

}  // namespace platform::io
