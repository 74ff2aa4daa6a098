#include "platform/assets/EmbeddedResource.h"

namespace platform::assets {

// The generated source of the executable defines the real table; this weak
// one stands in for programs (tests, tools) that embed nothing.
extern "C" __attribute__((weak)) const EmbeddedResource* ddEmbeddedResourceTable() {
  static const EmbeddedResource empty[] = {{nullptr, 0, nullptr}};
  return empty;
}

const EmbeddedResource* embedded(std::string_view flatName) {
  for (const EmbeddedResource* r = ddEmbeddedResourceTable(); r && r->name; ++r)
    if (flatName == r->name) return r;
  return nullptr;
}

}  // namespace platform::assets
