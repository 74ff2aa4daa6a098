#pragma once
// The operations of an actor animation as the actor uses them: timing,
// frames, drawing into a drawing context, frame durations and the current
// image. A pure interface, not an object (BitmapAnimation implements it);
// registered by name for the by-class-path test.

#include <cstdint>

#include "core/Array.h"
#include "core/Class.h"
#include "platform/display/BitmapData.h"

namespace com::tessary::graphics {

class G;

class AbstractAnimation {
 public:
  static constexpr const char* CLASS_PATH = "com.tessary.graphics.AbstractAnimation";

  virtual ~AbstractAnimation() = default;
  virtual void update(double elapsed) = 0;
  virtual int32_t getCurrentFrame() const = 0;
  virtual int32_t getNumFrames() const = 0;
  virtual void setFrame(int32_t frame) = 0;
  virtual bool isFinished() const = 0;
  virtual void activate() = 0;
  virtual void reset() = 0;
  // Angle in radians; the context's alpha applies, not the alpha argument.
  virtual void draw(G& g, double x, double y, double angle, double alpha) = 0;
  virtual core::Ref<core::Array> getFrameDurations() const = 0;
  virtual void setFrameDurations(int32_t ms) = 0;
  virtual void setFrameDuration(int32_t frame, int32_t ms) = 0;
  virtual core::Ref<platform::display::BitmapData> getCurrentImage() const = 0;

  // The class object registered under CLASS_PATH (no parent, no members).
  static core::Class& staticClass() noexcept;
  static void registerClass();
};

}  // namespace com::tessary::graphics
