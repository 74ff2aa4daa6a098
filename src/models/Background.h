#pragma once
// The interface of scene backgrounds: colour and gradient fills, which draw
// themselves onto a surface, and image backgrounds, which their background
// layers show. A pure interface, not an object; the implementing classes
// declare it by name for the by-class-path test.

#include <cstdint>

#include "core/Class.h"
#include "core/Function.h"

namespace platform::display {
class Graphics;
}

namespace com::tessary::models {

class Background {
 public:
  static constexpr const char* CLASS_PATH = "com.tessary.models.Background";

  virtual ~Background() = default;
  virtual void update() = 0;
  virtual void draw(platform::display::Graphics& surface, int32_t x, int32_t y, int32_t width,
                    int32_t height) = 0;

  // The draw of a by-name call: the drawing surface of the sprite or shape
  // given first, then x, y, width and height; nothing for another value.
  static core::Dynamic drawByName(Background& background, core::Args args);

  // The class object registered under CLASS_PATH (no parent, no members).
  static core::Class& staticClass() noexcept;
  static void registerClass();
};

}  // namespace com::tessary::models
