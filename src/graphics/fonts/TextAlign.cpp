/*
 * Publishes the three alignment constants as static values, read by name. Each lambda wraps the
 * compile-time number in a Dynamic, so the header stays the one source.
 */
#include "graphics/fonts/TextAlign.h"

#include "core/ClassBuilder.h"

namespace com::tessary::graphics::fonts {

DD_DEFINE_CLASS(TextAlign, "com.tessary.graphics.fonts.TextAlign")

void TextAlign::registerClass() {
  core::ClassBuilder<TextAlign>(staticClass())
      .staticValue("LEFT", [] { return core::Dynamic(LEFT); })
      .staticValue("RIGHT", [] { return core::Dynamic(RIGHT); })
      .staticValue("CENTER", [] { return core::Dynamic(CENTER); });
}

}  // namespace com::tessary::graphics::fonts
