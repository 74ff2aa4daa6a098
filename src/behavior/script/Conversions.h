#pragma once
// The unit conversions of the scripting calls, each written once: scaled
// image arguments, durations and percentages.

#include <cstdint>

#include "behavior/Script.h"
#include "core/Dynamic.h"
#include "engine/Engine.h"

namespace com::tessary::behavior::script {

// An image argument in game units: times the asset scale, truncated toward
// zero, while the image calls scale; pixels otherwise.
inline int32_t scaled(int32_t v) { return Script::imageApiAutoscale ? core::truncToInt(v * Engine::SCALE) : v; }

// Seconds to whole milliseconds, truncated.
inline int32_t milliseconds(double seconds) { return core::truncToInt(seconds * 1000); }

// A percentage to a fraction.
inline double percent(double v) { return v / 100; }

}  // namespace com::tessary::behavior::script
