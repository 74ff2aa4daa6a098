/*
 * Shows a background image in a scene layer and moves and animates it. The constructor only looks
 * up the model; load builds the display and picks one of two forms, kept in bgChild. A plain
 * bitmap is moved by shifting the whole layer, while a ScrollingBitmap receives the position and
 * applies its own parallax and speed. The later methods therefore test the type of bgChild to
 * decide where a change goes. updatePosition drives both the movement and the frame animation.
 */
#include "models/scene/layers/BackgroundLayer.h"

#include "core/ClassBuilder.h"
#include "core/Trace.h"
#include "engine/Config.h"
#include "engine/Data.h"
#include "engine/Engine.h"
#include "models/background/ImageBackground.h"
#include "models/background/ScrollingBackground.h"
#include "models/scene/ScrollingBitmap.h"

namespace com::tessary::models::scene::layers {

using background::ImageBackground;
using background::ScrollingBackground;
using core::truncToInt;
using platform::display::BitmapData;

DD_DEFINE_CLASS(BackgroundLayer, "com.tessary.models.scene.layers.BackgroundLayer")

void BackgroundLayer::registerClass() {
  core::ClassBuilder<BackgroundLayer>(staticClass())
      .parent<RegularLayer>()
      .constructor([](core::Args a) {
        // A null name becomes an empty string instead of being converted to text.
        const core::Dynamic& name = core::arg(a, 1);
        return core::Ref<core::Object>(core::make<BackgroundLayer>(
            core::arg(a, 0).toInt(), name.isNull() ? std::string() : name.toString(), core::arg(a, 2).toInt(),
            core::arg(a, 3).toFloat(), core::arg(a, 4).toFloat(), core::arg(a, 5).toFloat(),
            blendModeOf(core::arg(a, 6)), core::arg(a, 7).toInt(), core::arg(a, 8).toBool()));
      })
      .field("model", &BackgroundLayer::model)
      .field("bitmap", &BackgroundLayer::bitmap)
      .field("resourceID", &BackgroundLayer::resourceID)
      .field("customScroll", &BackgroundLayer::customScroll)
      .field("isAnimated", &BackgroundLayer::isAnimated)
      .field("frameCount", &BackgroundLayer::frameCount)
      .field("currIndex", &BackgroundLayer::currIndex)
      .field("currTime", &BackgroundLayer::currTime)
      .field("cacheIndex", &BackgroundLayer::cacheIndex)
      .field("cacheWidth", &BackgroundLayer::cacheWidth)
      .field("cacheHeight", &BackgroundLayer::cacheHeight)
      .field("bgChild", &BackgroundLayer::bgChild)
      .method("load", &BackgroundLayer::load)
      .method("loadFromImg", &BackgroundLayer::loadFromImg)
      .method("setScrollFactor", &BackgroundLayer::setScrollFactor)
      .method("setScrollSpeed", &BackgroundLayer::setScrollSpeed)
      .method("reload", &BackgroundLayer::reload)
      .method("setImage", &BackgroundLayer::setImage)
      .method("updateAnimation", &BackgroundLayer::updateAnimation)
      .method("getBitmap", &BackgroundLayer::getBitmap);
}

BackgroundLayer::BackgroundLayer(int32_t ID, std::string layerName, int32_t order, double scrollFactorX,
                                 double scrollFactorY, double opacity, int blendMode, int32_t resourceID,
                                 bool customScroll)
    : RegularLayer(ID, std::move(layerName), order, scrollFactorX, scrollFactorY, opacity, blendMode),
      resourceID(resourceID),
      customScroll(customScroll) {
  lookUpModel();
}

// ImageBackground is a complete type here, while the header only declares its name.
BackgroundLayer::~BackgroundLayer() = default;

// Has to run again after each change of resourceID, as model otherwise still refers to the former
// background.
void BackgroundLayer::lookUpModel() {
  // Another kind of resource under the identifier counts as none.
  models::Resource* r = Data::get().resource(resourceID);
  model = core::Ref<ImageBackground>(dynamic_cast<ImageBackground*>(r));
}

void BackgroundLayer::load() {
  if (!model || !model->img) {
    DD_TRACE("Warning: Could not load a background. Ignoring...");
    return;
  }
  bitmap = core::make<platform::display::Bitmap>(model->img, platform::display::PixelSnapping::Auto);
  bitmap->setSmoothing(Config::antialias);
  currIndex = 0;
  currTime = 0;
  // A single frame leaves isAnimated false, and updatePosition then skips the animation.
  frameCount = static_cast<int32_t>(model->frames.size());
  isAnimated = frameCount > 1;
  const int32_t sw = truncToInt(Engine::screenWidth * Engine::SCALE),
                sh = truncToInt(Engine::screenHeight * Engine::SCALE);
  const int32_t scw = truncToInt(Engine::sceneWidth * Engine::SCALE),
                sch = truncToInt(Engine::sceneHeight * Engine::SCALE);
  // Repeating images are prepared for the screen size in drawing pixels, and only if the model is
  // not marked as repeated yet.
  if (model->repeats && !model->repeated) model->drawRepeated(this, sw, sh);
  double px, py;
  // Factors set on the layer win over the model's parallax, and those over the factors worked out
  // from the sizes.
  if (customScroll) {
    px = scrollFactorX;
    py = scrollFactorY;
  } else if (model->repeats) {
    px = model->parallaxX;
    py = model->parallaxY;
  } else {
    // The image's far edge meets the screen's when the camera reaches the
    // scene's far edge.
    const double iw = model->img->width(), ih = model->img->height();
    // An 800 pixel image on a 640 pixel screen in a 1280 pixel scene gives 1 - 480 / 640 = 0.25.
    // At the camera's far position, 640, the layer has moved 160, exactly the part of the image
    // that did not fit. The two conditions also keep the divisor above 0. Otherwise the factor is
    // 0 and the image stays still on that axis.
    px = iw > sw && scw > iw ? 1 - (scw - iw) / (scw - sw) : 0;
    py = ih > sh && sch > ih ? 1 - (sch - ih) / (sch - sh) : 0;
  }
  // A scrolling background gets a ScrollingBitmap even when it does not repeat, since the plain
  // bitmap has no speed of its own.
  if (auto* scrolling = dynamic_cast<ScrollingBackground*>(model.get())) {
    bgChild = core::make<ScrollingBitmap>(model->img, scrolling->xVelocity, scrolling->yVelocity, px, py,
                                          resourceID, model->repeats);
  } else if (model->repeats) {
    bgChild = core::make<ScrollingBitmap>(model->img, 0, 0, px, py, resourceID, true);
  } else {
    // Only the plain bitmap stores its factors back on the layer, because updatePosition reads
    // them from there. A ScrollingBitmap got them through its constructor.
    cacheWidth = model->img->width();
    cacheHeight = model->img->height();
    scrollFactorX = px;
    scrollFactorY = py;
    bgChild = bitmap;
  }
  addChild(bgChild);
}

void BackgroundLayer::loadFromImg(const core::Ref<BitmapData>& image, bool repeats) {
  // The layer makes this model itself instead of finding it under resourceID. With one frame it
  // never animates, and zero speeds leave it still until setScrollSpeed is called.
  model = core::make<ScrollingBackground>(-1, -1, "", std::vector<int32_t>{100}, 0, 0, repeats, 0, 0);
  model->img = image;
  model->frames = {image};
  load();
}

// The layer's own factors serve the plain bitmap at the next updatePosition; a ScrollingBitmap
// needs its copies changed too.
void BackgroundLayer::setScrollFactor(double x, double y) {
  scrollFactorX = x;
  scrollFactorY = y;
  if (auto* s = dynamic_cast<ScrollingBitmap*>(bgChild.get())) {
    s->parallaxX = x;
    s->parallaxY = y;
    // The flag is derived from the factors and must be set with them; one factor other than 0 is
    // enough to turn it on.
    s->parallax = x != 0 || y != 0;
  }
}

// Has no effect on a plain bitmap, which moves only with the layer.
void BackgroundLayer::setScrollSpeed(double x, double y) {
  if (auto* s = dynamic_cast<ScrollingBitmap*>(bgChild.get())) {
    s->xVelocity = x;
    s->yVelocity = y;
    s->scrolling = x != 0 || y != 0;
  }
}

// Without customScroll, a successful load works the factors out afresh, so values from an earlier
// setScrollFactor do not carry over to the new display.
void BackgroundLayer::reload(int32_t id) {
  if (bgChild) {
    // The child is removed only while this layer is still its parent, as it may have been taken
    // out or moved elsewhere.
    if (bgChild->parent() == this) removeChild(bgChild.get());
    bgChild = nullptr;
  }
  resourceID = id;
  lookUpModel();
  load();
}

// Restarts the animation state; the frame count comes from the model, not from the new image.
void BackgroundLayer::setImage(const core::Ref<BitmapData>& image) {
  if (bitmap) bitmap->setBitmapData(image);
  currIndex = 0;
  currTime = 0;
  frameCount = model ? static_cast<int32_t>(model->frames.size()) : 0;
  isAnimated = frameCount > 1;
}

void BackgroundLayer::updateAnimation(double elapsed) {
  currTime += elapsed;
  if (!model) return;
  // Durations use the same unit as elapsed. A frame without a duration counts as 0 and gives way
  // at the next call.
  const double d = currIndex >= 0 && static_cast<size_t>(currIndex) < model->durations.size()
                       ? model->durations[static_cast<size_t>(currIndex)]
                       : 0;
  if (currTime < d) return;
  // Time beyond the duration is dropped and one call advances at most one frame. With a duration
  // of 100 and steps of 60, the frame changes at 120 and the extra 20 is lost.
  currTime = 0;
  // Wraps to the first frame after the last, so the animation loops.
  currIndex = currIndex + 1 < frameCount ? currIndex + 1 : 0;
  const core::Ref<BitmapData> frame = static_cast<size_t>(currIndex) < model->frames.size()
                                          ? model->frames[static_cast<size_t>(currIndex)]
                                          : nullptr;
  if (auto* s = dynamic_cast<ScrollingBitmap*>(bgChild.get())) {
    cacheIndex = currIndex;
    if (model->repeats)
      model->drawRepeated(this, truncToInt(Engine::screenWidth * Engine::SCALE),
                          truncToInt(Engine::screenHeight * Engine::SCALE));
    // The first image is always replaced; the other eight are copies used for repeating, and a
    // slot among them may be empty.
    s->images[0]->setBitmapData(frame);
    if (model->repeats)
      for (size_t i = 1; i < 9; ++i)
        if (s->images[i]) s->images[i]->setBitmapData(frame);
  } else if (bitmap) {
    bitmap->setBitmapData(frame);
  }
}

void BackgroundLayer::updatePosition(double x, double y, double elapsed) {
  if (auto* s = dynamic_cast<ScrollingBitmap*>(bgChild.get())) {
    s->update(x, y, elapsed);
  } else {
    // The layer moves against the camera in whole pixels: at x 101 with factor 0.25, 25.25 is cut
    // to 25 and the layer stands at -25.
    setX(-truncToInt(x * scrollFactorX));
    setY(-truncToInt(y * scrollFactorY));
  }
  if (isAnimated) updateAnimation(elapsed);
}

}  // namespace com::tessary::models::scene::layers
