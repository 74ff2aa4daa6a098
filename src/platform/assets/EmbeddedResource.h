#pragma once
// Byte blocks compiled into the executable (the configuration and the preload
// list), found by their flat name: the path with "/", "." and "-" replaced by
// "_" (e.g. "config_game_config_json").

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace platform::assets {

struct EmbeddedResource {
  const char* name;
  size_t size;
  const uint8_t* data;
};

// Null when no block has that exact name.
const EmbeddedResource* embedded(std::string_view flatName);

// The table the build generates from the configuration files; a program
// without one has no embedded resources. Ends with a null name.
extern "C" const EmbeddedResource* ddEmbeddedResourceTable();

}  // namespace platform::assets
