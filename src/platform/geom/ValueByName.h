// Helpers of the by-name registrations of the display kit's plain values
// (Point, Rectangle, Matrix, SoundTransform), which scripts hold through
// core::ValueRef handles: number arguments with their defaults, value
// arguments, and new handles for results.
#pragma once

#include <cstddef>

#include "core/ClassBuilder.h"
#include "core/ValueRef.h"

namespace platform::geom::byname {

// A number argument; a missing or null one takes the fallback.
inline double number(core::Args a, size_t i, double fallback = 0) {
  const core::Dynamic& v = core::arg(a, i);
  return v.isNull() ? fallback : v.toFloat();
}

// The value held by the handle at argument i; null when the argument holds no
// handle of that value type (the operation then does nothing).
template <class T>
T* value(core::Args a, size_t i) {
  return core::valueIn<T>(core::arg(a, i));
}

// A new handle owning v.
template <class T>
core::Dynamic wrap(const T& v) {
  return core::wrapValue(v);
}

}  // namespace platform::geom::byname
