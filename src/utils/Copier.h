#pragma once
// The deep-copy routine behind Utils.clone and the saved values: a copy of a
// value shares no changeable part with the original. Arrays and maps are
// copied with an identity memo (shared parts stay shared, cycles stay cycles)
// and an explicit work stack, so deep values cannot exhaust the C++ stack.
// Instances of registered classes are copied field by field into a new
// instance made by the class's no-argument constructor. Functions, enumeration
// values, platform objects and instances of classes that cannot be made by
// name are shared, not copied.

#include "core/Dynamic.h"

namespace com::tessary::utils {

class Copier : public core::Object {
  DD_OBJECT(Copier)
 public:
  Copier() = default;

  core::Dynamic copy(const core::Dynamic& value) const;

  // Whether copy() shares this object instead of copying it.
  static bool isShared(const core::Object& object);
};

}  // namespace com::tessary::utils
