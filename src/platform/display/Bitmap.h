#pragma once
// A leaf that shows an image (or nothing when it has none). Holds the image
// by reference; many bitmaps may show one image.

#include "platform/display/BitmapData.h"
#include "platform/display/DisplayObject.h"

namespace platform::display {

enum class PixelSnapping { Never, Always, Auto };

class Bitmap : public DisplayObject {
  DD_OBJECT(Bitmap)
 public:
  explicit Bitmap(core::Ref<BitmapData> data = nullptr, PixelSnapping snapping = PixelSnapping::Auto,
                  bool smoothing = false)
      : DisplayObject(DisplayKind::Bitmap), data_(std::move(data)), snapping_(snapping), smoothing_(smoothing) {}

  const core::Ref<BitmapData>& bitmapData() const { return data_; }
  // Also resets smoothing to false.
  void setBitmapData(core::Ref<BitmapData> d) {
    data_ = std::move(d);
    smoothing_ = false;
  }
  bool smoothing() const { return smoothing_; }
  void setSmoothing(bool s) { smoothing_ = s; }
  PixelSnapping pixelSnapping() const { return snapping_; }
  void setPixelSnapping(PixelSnapping p) { snapping_ = p; }

  bool contentBounds(bool includeStrokes, geom::Rectangle& out) const override;

 private:
  core::Ref<BitmapData> data_;
  PixelSnapping snapping_;
  bool smoothing_;
};

}  // namespace platform::display
