/*
 * Moves the image copies of a background once per logic step. update() first picks an origin, from
 * the camera under parallax and otherwise from zero or the stored drift, then adds the image's own
 * drift and, when something may have moved, has resetPositions() place the copies around that
 * origin. The drift in xP and yP lasts from step to step, while xPos and yPos are worked out
 * afresh each time. stop() halts the drift but not the parallax.
 */
#include "models/scene/ScrollingBitmap.h"

#include <cmath>

#include "core/ClassBuilder.h"
#include "engine/Engine.h"

namespace com::tessary::models::scene {

using core::truncToInt;
using platform::display::Bitmap;

namespace {
// Where each copy lies, in image sizes from the centre copy.
constexpr int kOffsets[9][2] = {{0, 0}, {-1, 0}, {1, 0}, {-1, -1}, {0, -1}, {1, -1}, {-1, 1}, {0, 1}, {1, 1}};
}  // namespace

DD_DEFINE_CLASS(ScrollingBitmap, "com.tessary.models.scene.ScrollingBitmap")

void ScrollingBitmap::registerClass() {
  core::ClassBuilder<ScrollingBitmap> b(staticClass());
  // The four defaults stand for parallaxX, parallaxY, backgroundID and repeats and mirror those in
  // the constructor's declaration, so the two places have to change together.
  b.parent<platform::display::Sprite>()
      .ctor<core::Ref<platform::display::BitmapData>, double, double, double, double, int32_t, bool>(
          {0.0, 0.0, 0, true})
      .field("speed", &ScrollingBitmap::speed)
      .field("curStep", &ScrollingBitmap::curStep)
      .field("running", &ScrollingBitmap::running)
      .field("parallax", &ScrollingBitmap::parallax)
      .field("scrolling", &ScrollingBitmap::scrolling)
      .field("cacheWidth", &ScrollingBitmap::cacheWidth)
      .field("cacheHeight", &ScrollingBitmap::cacheHeight)
      .field("xP", &ScrollingBitmap::xP)
      .field("yP", &ScrollingBitmap::yP)
      .field("xPos", &ScrollingBitmap::xPos)
      .field("yPos", &ScrollingBitmap::yPos)
      .field("xVelocity", &ScrollingBitmap::xVelocity)
      .field("yVelocity", &ScrollingBitmap::yVelocity)
      .field("parallaxX", &ScrollingBitmap::parallaxX)
      .field("parallaxY", &ScrollingBitmap::parallaxY)
      .field("backgroundID", &ScrollingBitmap::backgroundID)
      .field("repeats", &ScrollingBitmap::repeats)
      .method("update", &ScrollingBitmap::update)
      .method("resetPositions", &ScrollingBitmap::resetPositions)
      .method("start", &ScrollingBitmap::start)
      .method("stop", &ScrollingBitmap::stop);
  // Scripts count the copies from 1: image1 reads images[0] and image9 reads images[8]; without
  // repeat, image2 to image9 are null.
  for (size_t i = 0; i < 9; ++i)
    b.computed("image" + std::to_string(i + 1), [i](const ScrollingBitmap& s) { return s.images[i]; });
}

ScrollingBitmap::ScrollingBitmap(const core::Ref<platform::display::BitmapData>& image, double xVelocity,
                                 double yVelocity, double parallaxX, double parallaxY, int32_t backgroundID,
                                 bool repeats)
    : xVelocity(xVelocity),
      yVelocity(yVelocity),
      parallaxX(parallaxX),
      parallaxY(parallaxY),
      backgroundID(backgroundID),
      repeats(repeats) {
  images[0] = core::make<Bitmap>(image, platform::display::PixelSnapping::Auto, false);
  addChild(images[0]);
  cacheWidth = images[0]->width();
  cacheHeight = images[0]->height();
  if (repeats) {
    for (size_t i = 1; i < 9; ++i) {
      images[i] = core::make<Bitmap>(image, platform::display::PixelSnapping::Auto, false);
      addChild(images[i]);
      images[i]->setX(kOffsets[i][0] * cacheWidth);
      images[i]->setY(kOffsets[i][1] * cacheHeight);
    }
  }
  scrolling = xVelocity != 0 || yVelocity != 0;
  parallax = parallaxX != 0 || parallaxY != 0;
}

void ScrollingBitmap::update(double x, double y, double elapsed) {
  (void)elapsed;
  bool layout = false;
  if (parallax) {
    // The origin moves against the camera by whole pixels: x 250 with parallaxX 0.5 gives -125.
    xPos = -truncToInt(x * parallaxX);
    yPos = -truncToInt(y * parallaxY);
    layout = true;
  } else if (running) {
    xPos = 0;
    yPos = 0;
  } else {
    xPos = xP;
    yPos = yP;
  }
  if (scrolling && running) {
    // Velocity counts tenths of an unscaled pixel per step, whatever the elapsed time: 5 at SCALE
    // 2 adds 2 * 0.5 = 1 drawing pixel.
    xP += Engine::SCALE * (xVelocity / 10);
    yP += Engine::SCALE * (yVelocity / 10);
    if (repeats) {
      // Past one image size the drift starts again from 0, so that it cannot carry the block of
      // copies out of view: at width 100, 101 becomes 0. A single image drifts on without limit.
      if (xP < -cacheWidth || xP > cacheWidth) xP = 0;
      if (yP < -cacheHeight || yP > cacheHeight) yP = 0;
    }
    xPos += std::floor(xP);
    yPos += std::floor(yP);
    curStep += 1;
    if (curStep >= 1) {
      curStep -= std::trunc(curStep);
      layout = true;
    }
  }
  if (layout) resetPositions();
}

void ScrollingBitmap::resetPositions() {
  cacheWidth = images[0]->width();
  cacheHeight = images[0]->height();
  if (repeats) {
    // fmod keeps the sign, so at width 100 an origin of -250 becomes -50; the size test keeps a
    // zero divisor, and with it NaN, out of the positions.
    if (xPos < -cacheWidth && cacheWidth > 0) xPos = std::fmod(xPos, cacheWidth);
    if (yPos < -cacheHeight && cacheHeight > 0) yPos = std::fmod(yPos, cacheHeight);
  }
  for (size_t i = 0; i < 9; ++i) {
    if (!images[i]) continue;
    images[i]->setX(xPos + kOffsets[i][0] * cacheWidth);
    images[i]->setY(yPos + kOffsets[i][1] * cacheHeight);
  }
}

}  // namespace com::tessary::models::scene
