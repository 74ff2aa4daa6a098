#include "platform/sys/Memory.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace platform::sys {

void releaseFreeMemory() {
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

}  // namespace platform::sys
