// Linked into the sanitizer tree's test binaries and the programs its tests
// run: keeps the graphics driver's modules mapped until the process exits. The
// driver unloads them when its display goes, before LeakSanitizer looks at the
// heap at exit; the stacks of the blocks the driver keeps for the process's
// life would then name no module, and the suppressions, which go by the
// driver's module names, could not match them. Every other module closes as
// usual.
#include <dlfcn.h>
#include <link.h>

#include "support/GraphicsDriverModules.h"

extern "C" int dlclose(void* handle) {
  using Close = int (*)(void*);
  static const Close next = reinterpret_cast<Close>(dlsym(RTLD_NEXT, "dlclose"));
  link_map* map = nullptr;
  if (dlinfo(handle, RTLD_DI_LINKMAP, &map) == 0 && map && testsupport::isGraphicsDriverModule(map->l_name))
    return 0;
  return next(handle);
}
