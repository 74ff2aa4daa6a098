#pragma once
// The screen scale mode: a plain Int naming how the screen set-up fits the
// game into the window. The static functions convert names and values; they
// are registered by name as "com.tessary.graphics._ScaleMode.ScaleMode_Impl_".

#include <cstdint>
#include <string>
#include <string_view>

namespace com::tessary::graphics {

class ScaleMode {
 public:
  static constexpr int32_t NO_SCALING = 0;
  static constexpr int32_t FULLSCREEN = 1;
  static constexpr int32_t STRETCH_TO_FIT = 2;
  static constexpr int32_t SCALE_TO_FIT_LETTERBOX = 3;
  static constexpr int32_t SCALE_TO_FIT_FILL = 4;
  static constexpr int32_t SCALE_TO_FIT_FULLSCREEN = 5;

  static int32_t _new(int32_t value) { return value; }
  // Exact, case-sensitive name match; anything else gives NO_SCALING.
  static int32_t fromString(std::string_view name);
  // The name of 0..5; any other value gives "NO_SCALING".
  static std::string toString(int32_t mode);

  static void registerClass();
};

}  // namespace com::tessary::graphics
