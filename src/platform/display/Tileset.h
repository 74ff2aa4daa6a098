#pragma once
// An image and the list of rectangles in it that tiles refer to by id (ids
// are sequential from 0 in the order added). Holds the image by reference.

#include <vector>

#include "platform/display/BitmapData.h"

namespace platform::display {

class Tileset : public core::Object {
  DD_OBJECT(Tileset)
 public:
  explicit Tileset(core::Ref<BitmapData> image, std::vector<geom::Rectangle> rects = {})
      : image_(std::move(image)), rects_(std::move(rects)) {}

  int addRect(const geom::Rectangle& r) {
    rects_.push_back(r);
    return static_cast<int>(rects_.size()) - 1;
  }
  bool hasRect(int id) const { return id >= 0 && id < numRects(); }
  // (0, 0, 0, 0) for an unknown id.
  geom::Rectangle getRect(int id) const { return hasRect(id) ? rects_[id] : geom::Rectangle(); }
  int numRects() const { return static_cast<int>(rects_.size()); }
  const core::Ref<BitmapData>& bitmapData() const { return image_; }
  void setBitmapData(core::Ref<BitmapData> b) { image_ = std::move(b); }

 private:
  core::Ref<BitmapData> image_;
  std::vector<geom::Rectangle> rects_;
};

}  // namespace platform::display
