/*
 * Holds the single table of basic types and searches it by exact name.
 */
#include "zrf/core/ZrfTypes.h"

namespace zrf::core {

const ZrfType& ZrfTypes::basic(int index) {
  // Built on the first call, so static initialisers in other files can use it.
  static const ZrfType types[] = {{"boolean", 1}, {"integer", 4}, {"float", 4},
                                  {"string", 4},  {"list", 4},    {"dynamic", 8}};
  return types[index];
}

const ZrfType* ZrfTypes::byName(const std::string& name) {
  for (int i = 0; i < 6; ++i)
    if (basic(i).getName() == name) return &basic(i);
  return nullptr;
}

}  // namespace zrf::core
