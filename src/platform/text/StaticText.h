#pragma once
// A bitmap showing a text in the built-in font. Owns its image, which it
// redraws on the CPU only when the text or a colour changes (so it is
// uploaded only then).

#include <string>

#include "platform/display/Bitmap.h"

namespace platform::text {

class StaticText : public display::Bitmap {
  DD_OBJECT(StaticText)
 public:
  explicit StaticText(const std::string& text = "", uint32_t rgb = 0xFFFFFF, uint32_t background = 0);

  const std::string& text() const { return text_; }
  void setText(const std::string& t);
  void setColor(uint32_t rgb);
  // ARGB; 0 is transparent.
  void setBackground(uint32_t argb);

 private:
  void redraw();

  std::string text_;
  uint32_t color_;
  uint32_t background_;
};

}  // namespace platform::text
