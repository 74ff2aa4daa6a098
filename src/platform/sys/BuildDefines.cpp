/*
 * Keeps the map in a function-local static, built on the first call.
 */
#include "platform/sys/BuildDefines.h"

namespace platform::sys {

const std::map<std::string, std::string>& buildDefines() {
  static const std::map<std::string, std::string> defines{{"desktop", "1"}};
  return defines;
}

}  // namespace platform::sys
