#pragma once
// The display object that shows one animation of an actor: a bitmap whose
// image is always one frame of an animation model. The model owns the frame
// images, the frame durations and the looping and sync settings (shared with
// every other display of it); this object owns the playing state (frame,
// timer, finished), its own durations once it changes one, and one filtered
// copy per frame while a filter list is set. Draws its frame into a drawing
// context like G::drawImage.

#include <cstdint>

#include "core/Array.h"
#include "graphics/AbstractAnimation.h"
#include "models/actor/Animation.h"
#include "platform/display/Bitmap.h"

namespace com::tessary::graphics {

class BitmapAnimation : public platform::display::Bitmap, public AbstractAnimation {
  DD_OBJECT(BitmapAnimation)
 public:
  explicit BitmapAnimation(core::Ref<models::actor::Animation> model);

  core::Ref<models::actor::Animation> model;
  int32_t frameIndex = 0;
  double timer = 0;
  bool finished = false;
  // Milliseconds per frame (Int values): the model's own list until one is
  // changed here.
  core::Ref<core::Array> durations;
  bool individualDurations = false;
  // Filtered copies by frame index, and which of them are current; null
  // until a filter list is set.
  core::Ref<core::Array> frames;
  core::Ref<core::Array> filteredFrames;
  int32_t numFrames = 0;
  // Display filters applied to every shown frame, or null.
  core::Ref<core::Array> filter;

  void update(double elapsed) override;
  int32_t getCurrentFrame() const override { return frameIndex; }
  int32_t getNumFrames() const override { return numFrames; }
  void setFrame(int32_t frame) override;
  bool isFinished() const override { return finished; }
  void activate() override {}
  void reset() override;
  void draw(G& g, double x, double y, double angle, double alpha) override;
  core::Ref<core::Array> getFrameDurations() const override { return durations; }
  void setFrameDurations(int32_t ms) override;
  void setFrameDuration(int32_t frame, int32_t ms) override;
  core::Ref<platform::display::BitmapData> getCurrentImage() const override;

  // Shows the image of frameIndex (its filtered copy while filters are set).
  void updateBitmap();
  core::Ref<core::Array> set_filter(core::Ref<core::Array> list);
  // Re-centres and shows the current frame again after the model's images
  // were replaced; every filtered copy is made again from the new images.
  void framesUpdated();

  // Applies the filters in order from source into target (made at the
  // source's size when null) and returns target.
  static core::Ref<platform::display::BitmapData> applyFilters(core::Ref<platform::display::BitmapData> target,
                                                               const platform::display::BitmapData& source,
                                                               const core::Array& filters);

 private:
  void centre();
  // The model's frame image i, or null past the end.
  core::Ref<platform::display::BitmapData> modelFrame(int32_t i) const;
  int32_t duration(int32_t i) const;
  // The cache's lists until the first filter list takes them.
  core::Ref<core::Array> spareFrames_;
  core::Ref<core::Array> spareFilteredFrames_;
};

}  // namespace com::tessary::graphics
