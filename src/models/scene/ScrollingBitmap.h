#pragma once
// The display of a background layer whose image scrolls by itself, repeats or
// takes a parallax offset from the camera: one copy of the image, or nine in
// a 3 × 3 arrangement when it repeats, around a moving origin. The layer
// stays in place; only the copies move. Owns its copies.

#include <array>
#include <cstdint>

#include "core/Ref.h"
#include "platform/display/Bitmap.h"
#include "platform/display/Sprite.h"

namespace com::tessary::models::scene {

class ScrollingBitmap : public platform::display::Sprite {
  DD_OBJECT(ScrollingBitmap)

 public:
  ScrollingBitmap(const core::Ref<platform::display::BitmapData>& image, double xVelocity, double yVelocity,
                  double parallaxX = 0, double parallaxY = 0, int32_t backgroundID = 0, bool repeats = true);

  // image1 (index 0) is the centre copy; then left, right, above left, above,
  // above right, below left, below, below right; only image1 without repeat.
  std::array<core::Ref<platform::display::Bitmap>, 9> images;
  platform::display::Bitmap& image1() { return *images[0]; }
  double speed = 0;
  double curStep = 0;
  bool running = true;
  bool parallax = false;
  bool scrolling = false;
  double cacheWidth = 0;
  double cacheHeight = 0;
  double xP = 0;
  double yP = 0;
  double xPos = 0;
  double yPos = 0;
  double xVelocity;
  double yVelocity;
  double parallaxX;
  double parallaxY;
  int32_t backgroundID;
  bool repeats;

  // One logic step for the camera at (x, y) in drawing pixels.
  void update(double x, double y, double elapsed);
  // Lays the copies out around the origin.
  void resetPositions();
  void start() { running = true; }
  void stop() { running = false; }
};

}  // namespace com::tessary::models::scene
