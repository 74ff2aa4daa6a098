/*
 * Turns a text and two colours into the bitmap's image. Each setter returns early when its value
 * is unchanged and otherwise calls redraw, which measures the text, prepares an image of that size
 * and draws into it.
 */
#include "platform/text/StaticText.h"

#include <algorithm>

#include "core/Class.h"
#include "core/ClassBuilder.h"
#include "platform/text/DebugFont.h"

namespace platform::text {

DD_DEFINE_CLASS(StaticText, "platform.text.StaticText")
void StaticText::registerClass() {
  core::ClassBuilder<StaticText>(staticClass()).parent<display::Bitmap>().computed("text", &StaticText::text, &StaticText::setText);
}

StaticText::StaticText(const std::string& text, uint32_t rgb, uint32_t background)
    : text_(text), color_(rgb & 0xFFFFFF), background_(background) {
  redraw();
}

void StaticText::setText(const std::string& t) {
  if (t == text_) return;
  text_ = t;
  redraw();
}

void StaticText::setColor(uint32_t rgb) {
  // Compared without the top byte, so colours that differ only in alpha cause no redraw.
  if ((rgb & 0xFFFFFF) == color_) return;
  color_ = rgb & 0xFFFFFF;
  redraw();
}

void StaticText::setBackground(uint32_t argb) {
  if (argb == background_) return;
  background_ = argb;
  redraw();
}

void StaticText::redraw() {
  // One pixel of padding around the text.
  int w = DebugFont::measureWidth(text_) + 2, h = DebugFont::measureHeight(text_) + 2;
  auto img = bitmapData();
  // The image is reused while the size stays the same; a text of other dimensions gets a new one.
  if (!img || img->width() != w || img->height() != h) {
    img = display::BitmapData::create(w, h, true, background_);
  } else {
    img->fillRect(img->rect(), background_);
  }
  auto& px = img->mutableData();
  // The text is drawn fully opaque, offset by the one pixel of padding.
  DebugFont::draw(text_, 0xFF000000u | color_, px.data(), w, h, 1, 1);
  setBitmapData(img);
}

}  // namespace platform::text
