#pragma once
// The one application and window of the graphics test binary, every class
// registered by name, and helpers for pixel checks.

#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/app/Application.h"
#include "platform/display/BitmapData.h"

namespace graphics_test {

platform::app::Application& application();
platform::display::Stage& stage();
platform::render::Renderer& renderer();

// Renders the stage once (no swap) and reads the whole back buffer.
core::Ref<platform::display::BitmapData> renderStage();

inline int channel(uint32_t p, int shift) { return static_cast<int>((p >> shift) & 255); }
// True when every channel of a and b differs by at most tol.
inline bool near(uint32_t a, uint32_t b, int tol = 1) {
  for (int s = 0; s < 32; s += 8)
    if (std::abs(channel(a, s) - channel(b, s)) > tol) return false;
  return true;
}
std::string hex(uint32_t p);

}  // namespace graphics_test
