/*
 * Gives scripts the image and smoothing of a bitmap and reports its size from the image. Assigning
 * an image resets smoothing, so smoothing must be set afterwards.
 */
#include "platform/display/Bitmap.h"

#include "core/Class.h"
#include "core/ClassBuilder.h"

namespace platform::display {

DD_DEFINE_CLASS(Bitmap, "platform.display.Bitmap")
void Bitmap::registerClass() {
  core::ClassBuilder<Bitmap>(staticClass())
      .parent<DisplayObject>()
      .computed("bitmapData", &Bitmap::bitmapData, &Bitmap::setBitmapData)
      .computed("smoothing", &Bitmap::smoothing, &Bitmap::setSmoothing);
}

bool Bitmap::contentBounds(bool, geom::Rectangle& out) const {
  // Without an image, out stays untouched.
  if (!data_) return false;
  out = {0, 0, double(data_->width()), double(data_->height())};
  return true;
}

}  // namespace platform::display
