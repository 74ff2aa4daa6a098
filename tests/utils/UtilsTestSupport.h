#pragma once
// Registers the runtime's and the utility library's classes once per test
// process, whichever test needs them first.

#include "core/registerClasses.h"
#include "utils/registerClasses.h"

namespace utils_test {

inline void registerClasses() {
  static const bool done = [] {
    core::registerClasses();
    com::tessary::utils::registerClasses();
    return true;
  }();
  (void)done;
}

}  // namespace utils_test
