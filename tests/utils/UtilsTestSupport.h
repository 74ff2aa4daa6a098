#pragma once
// Registers the runtime's and the utility library's classes once per test
// process, whichever test needs them first.

#include "core/registerClasses.h"
#if DD_UTILS_WITH_PLATFORM
#include "platform/registerClasses.h"
#endif
#include "utils/registerClasses.h"

namespace utils_test {

inline void registerClasses() {
  static const bool done = [] {
    core::registerClasses();
#if DD_UTILS_WITH_PLATFORM
    platform::registerClasses();
#endif
    com::tessary::utils::registerClasses();
    return true;
  }();
  (void)done;
}

}  // namespace utils_test
