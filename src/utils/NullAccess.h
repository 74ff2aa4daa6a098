#pragma once
// The error raised when a caller hands null where an object is required, as
// scripts calling by name can: a thrown text, never a crash.

#include "core/ThrownString.h"

namespace com::tessary::utils {

[[noreturn]] inline void throwNullAccess() {
  throw core::ThrownString("Null Object Reference");
}

template <class T>
T& deref(T* p) {
  if (!p) throwNullAccess();
  return *p;
}

}  // namespace com::tessary::utils
