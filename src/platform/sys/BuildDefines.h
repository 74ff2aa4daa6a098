#pragma once
// Build defines of this build, e.g. { "desktop": "1" }; configuration sections
// named "config-" + define are applied from this map.

#include <map>
#include <string>

namespace platform::sys {

const std::map<std::string, std::string>& buildDefines();

}  // namespace platform::sys
