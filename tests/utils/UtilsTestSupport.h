#pragma once
// Registers the runtime's, the platform layer's and the utility library's classes once per test
// process, whichever test needs them first.

#include "core/registerClasses.h"
#include "platform/registerClasses.h"
#include "utils/registerClasses.h"

namespace utils_test {

inline void registerClasses() {
  static const bool done = [] {
    core::registerClasses();
    platform::registerClasses();
    com::tessary::utils::registerClasses();
    return true;
  }();
  (void)done;
}

}  // namespace utils_test
