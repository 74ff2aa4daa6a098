// Image calls: making, reading and changing images. The per-pixel work runs
// exact on the CPU store, row by row; resizing, the other blend modes and
// screenshots draw on the GPU. A null image makes a call do nothing and give
// its empty result.
#include <algorithm>
#include <vector>

#include "behavior/Script.h"
#include "core/ClassBuilder.h"
#include "behavior/script/Conversions.h"
#include "core/ThrownString.h"
#include "core/Trace.h"
#include "engine/Config.h"
#include "engine/Engine.h"
#include "graphics/BitmapTweenProperties.h"
#include "graphics/BitmapWrapper.h"
#include "models/Actor.h"
#include "models/Font.h"
#include "models/scene/Layer.h"
#include "platform/assets/Assets.h"
#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/display/BitmapFilter.h"
#include "platform/display/BlendMode.h"
#include "platform/display/Stage.h"
#include "platform/events/EventNames.h"
#include "platform/net/Loader.h"
#include "utils/PointObject.h"
#include "utils/Utils.h"
#include "utils/motion/TweenFloat.h"
#include "utils/motion/TweenFloat2.h"

namespace com::tessary::behavior {

using script::scaled;
using script::milliseconds;
using platform::display::BitmapData;
using platform::geom::Matrix;
using platform::geom::Point;
using platform::geom::Rectangle;

namespace {

// Set on colours that arrive from scripts as plain RGB, which would otherwise have alpha 0 and be
// invisible.
constexpr uint32_t kOpaque = 0xFF000000u;
constexpr uint32_t kWhite = 0xFFFFFFFFu;

// Overwrites the one shared rectangle and returns a reference to it, so the result holds only
// until the next call.
const Rectangle& scratchRect(double x, double y, double w, double h) {
  Script::dummyRect = Rectangle(x, y, w, h);
  return Script::dummyRect;
}

// Also writes shared state, but returns the point by value, so a later call does not change a
// result already taken.
Point scratchPoint(double x, double y) {
  Script::dummyPoint->setTo(x, y);
  return Script::dummyPoint->value();
}

}  // namespace

// The size is in game units while the image calls scale: 15 at a scale of 1.5 gives 22 pixels. The
// new image is fully transparent.
Script::Image Script::newImage(int32_t width, int32_t height) {
  return BitmapData::create(scaled(width), scaled(height), true, 0);
}

Script::Image Script::captureScreenshot() {
  platform::display::Stage* stage = Engine::stage.get();
  // White is the ground, so whatever the stage leaves undrawn shows white instead of transparent.
  Image shot = BitmapData::create(stage ? stage->stageWidth() : 0, stage ? stage->stageHeight() : 0, true, kWhite);
  if (stage) shot->draw(*stage, nullptr, nullptr, platform::display::BlendMode::Normal, nullptr, Config::antialias);
  return shot;
}

Script::Image Script::getExternalImage(const std::string& fileName) {
  // A ".." segment or a backslash names no packaged asset, so nothing
  // outside the asset tree is read.
  return platform::assets::requireBitmapData("assets/data/" + fileName, false);
}

void Script::loadImageFromURL(const std::string& address, const Callback& onLoaded) {
  auto loader = core::make<platform::net::Loader>();
  platform::net::Loader* raw = loader.get();  // alive while it dispatches; holding it would be a cycle
  // Listening starts before load is called, so a load that finishes at once is still noticed.
  loader->contentLoaderInfo().addEventListener(platform::events::names::COMPLETE,
                                               [raw, onLoaded](platform::events::Event&) {
                                                 // A load that completes without content does not
                                                 // reach the callback.
                                                 if (onLoaded && raw->content())
                                                   (*onLoaded)(raw->content()->bitmapData());
                                               });
  // A ThrownString from load ends in a trace line, and the script goes on without its callback
  // being run.
  try {
    loader->load(platform::net::URLRequest(address));
  } catch (const core::ThrownString&) {
    DD_TRACE("Cannot open URL.");
  }
}

Script::Image Script::getSubImage(const Image& image, int32_t x, int32_t y, int32_t width, int32_t height) {
  // Scaling comes first, so the checks below compare pixels with pixels.
  x = scaled(x), y = scaled(y), width = scaled(width), height = scaled(height);
  // An empty area, or a start outside the image, gives a single white pixel instead of null, so
  // the script still has an image to work with.
  if (!image || width <= 0 || height <= 0 || x < 0 || y < 0 || x >= image->width() || y >= image->height())
    return BitmapData::create(1, 1, true, kWhite);
  // What lies past the image's right or bottom edge stays opaque white.
  Image sub = BitmapData::create(width, height, true, kWhite);
  // The rectangle is not clipped to the source. Taking 20 columns from column 90 of an image 100
  // wide copies 10 and leaves the other 10 white.
  const Rectangle& r = scratchRect(x, y, width, height);
  sub->copyPixels(*image, r, scratchPoint(0, 0));
  return sub;
}

Script::Image Script::resizeImage(const Image& image, double xScale, double yScale, bool smoothing) {
  if (!image) return nullptr;
  // The size is cut to whole pixels while the matrix below keeps the exact factors: 15 pixels at
  // 0.5 give a width of 7. The asset scale plays no part, because the factors apply to the image's
  // own pixels.
  Image out = BitmapData::create(core::truncToInt(image->width() * xScale), core::truncToInt(image->height() * yScale),
                                 true, 0);
  Matrix m;
  m.scale(xScale, yScale);
  out->draw(*image, &m, nullptr, platform::display::BlendMode::Normal, nullptr, smoothing);
  return out;
}

// Alpha is masked off, so the result is plain RGB and never negative. A null image gives 0, the
// same as a black pixel.
int32_t Script::imageGetPixel(const Image& image, int32_t x, int32_t y) {
  if (!image) return 0;
  return static_cast<int32_t>(image->getPixel32(scaled(x), scaled(y)) & 0x00FFFFFFu);
}

// Draws source with its top left corner at x, y of dest. A null blend mode also means normal
// blending, but takes the drawing path at the end.
void Script::drawImageOnImage(const Image& source, const Image& dest, int32_t x, int32_t y, const Dynamic& blendMode) {
  x = scaled(x), y = scaled(y);
  if (!source || !dest) return;
  // Only an explicit Normal comes here. The last argument makes the copy blend by the source's
  // alpha instead of overwriting the pixels below.
  if (!blendMode.isNull() && blendMode.toInt() == platform::display::BlendMode::Normal) {
    dest->copyPixels(*source, source->rect(), scratchPoint(x, y), nullptr, nullptr, true);
    return;
  }
  Matrix m;
  m.translate(x, y);
  int mode = blendMode.isNull() ? platform::display::BlendMode::Normal : blendMode.toInt();
  dest->draw(*source, &m, nullptr, mode, nullptr, false);
}

// Fills with 0, which is transparent black, so the colours are lost along with the alpha.
void Script::clearImage(const Image& image) {
  if (image) image->fillRect(image->rect(), 0);
}

void Script::clearImagePartially(const Image& image, int32_t x, int32_t y, int32_t width, int32_t height) {
  if (image) image->fillRect(scratchRect(scaled(x), scaled(y), scaled(width), scaled(height)), 0);
}

// Makes the image more transparent where the mask is opaque, with the mask's corner at x, y. The
// steps are to find the overlap, copy the mask's alphas, and then lower the image's alphas.
void Script::clearImageUsingMask(const Image& image, const Image& mask, int32_t x, int32_t y) {
  x = scaled(x), y = scaled(y);
  if (!image || !mask) return;
  const int iw = image->width(), ih = image->height(), mw = mask->width(), mh = mask->height();
  // Width of the overlap. With an image 100 wide and a mask 30 wide, x = -10 leaves 20 columns and
  // x = 90 leaves 10. The height works the same way.
  const int w = x < 0 ? std::min(iw, mw + x) : std::min(mw, iw - x);
  const int h = y < 0 ? std::min(ih, mh + y) : std::min(mh, ih - y);
  // The mask lies wholly outside the image, so nothing changes.
  if (w <= 0 || h <= 0) return;
  // Where reading and writing start. A negative x skips that many mask columns and writes from
  // image column 0; otherwise the mask is read from its first column and writing starts at x.
  const int mx = x < 0 ? -x : 0, my = y < 0 ? -y : 0, ix = x < 0 ? 0 : x, iy = y < 0 ? 0 : y;
  const std::vector<uint32_t>& maskPixels = mask->data();
  // The loops index the pixels directly, so the store must hold exactly width times height values.
  // The image's own store gets the same test below.
  if (maskPixels.size() != static_cast<size_t>(mw) * mh) return;
  // The mask's alphas are read first: the mask may be the image itself.
  std::vector<uint32_t> alphas(static_cast<size_t>(w) * h);
  for (int r = 0; r < h; ++r)
    for (int c = 0; c < w; ++c) alphas[size_t(r) * w + c] = maskPixels[size_t(my + r) * mw + mx + c] >> 24;
  std::vector<uint32_t>& pixels = image->mutableData();
  if (pixels.size() != static_cast<size_t>(iw) * ih) return;
  for (int r = 0; r < h; ++r) {
    uint32_t* row = pixels.data() + size_t(iy + r) * iw + ix;
    for (int c = 0; c < w; ++c) {
      uint32_t a = row[c] >> 24, m = alphas[size_t(r) * w + c];
      // Multiplying by 256 - m and shifting by 8 avoids a division and is exact at both ends: mask
      // alpha 0 keeps a as it is, and 255 always gives 0. With m = 128, an alpha of 255 becomes
      // 127. The colour bits stay.
      row[c] = (((256 - m) * a) >> 8) << 24 | (row[c] & 0x00FFFFFFu);
    }
  }
}

// The mask's alpha replaces the image's own where the two overlap; it is not multiplied in as in
// clearImageUsingMask. Pixels outside the mask's rectangle keep their alpha.
void Script::retainImageUsingMask(const Image& image, const Image& mask, int32_t x, int32_t y) {
  x = scaled(x), y = scaled(y);
  if (!image || !mask) return;
  using platform::display::BitmapDataChannel;
  image->copyChannel(*mask, mask->rect(), scratchPoint(x, y), BitmapDataChannel::Alpha, BitmapDataChannel::Alpha);
}

// Any alpha bits in the colour are overridden, so the fill is opaque: 0x00FF00 is written as
// 0xFF00FF00.
void Script::fillImage(const Image& image, int32_t color) {
  if (image) image->fillRect(image->rect(), static_cast<uint32_t>(color) | kOpaque);
}

// The image is both source and target, so the filtered pixels replace the old ones.
void Script::filterImage(const Image& image, const core::Ref<platform::display::BitmapFilter>& filter) {
  if (!image || !filter) return;
  image->applyFilter(*image, image->rect(), scratchPoint(0, 0), *filter);
}

void Script::imageSetPixel(const Image& image, int32_t x, int32_t y, int32_t color) {
  if (!image) return;
  const uint32_t c = static_cast<uint32_t>(color) | kOpaque;
  // Each block ends where the next begins, so neighbouring pixels leave no gap and do not overlap.
  // At a scale of 1.5, x = 0 covers column 0 and x = 1 covers columns 1 and 2. Adding 1.0 keeps
  // the sum in floating point, where the largest int cannot overflow.
  if (imageApiAutoscale && Engine::SCALE != 1) {
    // The block of pixels the game-unit pixel covers.
    const int32_t x0 = core::truncToInt(x * Engine::SCALE), x1 = core::truncToInt((x + 1.0) * Engine::SCALE);
    const int32_t y0 = core::truncToInt(y * Engine::SCALE), y1 = core::truncToInt((y + 1.0) * Engine::SCALE);
    for (int32_t i = x0; i < x1; ++i)
      for (int32_t j = y0; j < y1; ++j) image->setPixel32(i, j, c);
    return;
  }
  image->setPixel32(x, y, c);
}

// The image is compared with itself and changed in place; pixels that do not match keep their
// value.
void Script::imageSwapColor(const Image& image, int32_t from, int32_t to) {
  if (!image) return;
  // All 32 bits compared: only the opaque form of the colour is replaced.
  image->threshold(*image, image->rect(), scratchPoint(0, 0), "==", static_cast<uint32_t>(from) | kOpaque,
                   static_cast<uint32_t>(to) | kOpaque, 0xFFFFFFFFu, true);
}

void Script::flipImageHorizontal(const Image& image) {
  if (!image) return;
  // Called for its side effect: the shared dummyPoint is left at 0, 0.
  scratchPoint(0, 0);
  std::vector<uint32_t>& pixels = image->mutableData();
  const size_t w = image->width();
  // The width test must come first, since a remainder by zero is undefined. A store that is not
  // made of whole rows is left alone.
  if (w == 0 || pixels.size() % w) return;
  for (size_t row = 0; row < pixels.size(); row += w) std::reverse(pixels.begin() + row, pixels.begin() + row + w);
}

// Swaps whole rows in place, from the outside inwards.
void Script::flipImageVertical(const Image& image) {
  if (!image) return;
  scratchPoint(0, 0);
  std::vector<uint32_t>& pixels = image->mutableData();
  const size_t w = image->width(), h = image->height();
  if (pixels.size() != w * h) return;
  // bottom is one past the lower row. With 5 rows, 0 and 4 are swapped, then 1 and 3, and the
  // middle row stays. A height of 0 or 1 never enters the loop.
  for (size_t top = 0, bottom = h; top + 1 < bottom; ++top, --bottom)
    std::swap_ranges(pixels.begin() + top * w, pixels.begin() + (top + 1) * w, pixels.begin() + (bottom - 1) * w);
}

// ---- showing images ----

namespace {

using graphics::BitmapWrapper;
using models::scene::Layer;

// Places an attached wrapper in game units, smoothed as the game draws.
void place(BitmapWrapper& w, int32_t x, int32_t y) {
  // Callers come here after adding the wrapper to its new parent and, for an actor, after setting
  // the anchor.
  w.set_imgX(x);
  w.set_imgY(y);
  w.set_smoothing(Config::antialias);
}

// Takes the wrapper out of its parent, and out of the attached images of the
// actor or layer it leaves, so that an owner's list holds only what is on it
// (an actor's recycling then never touches a wrapper that moved on). Leaving
// an actor, it no longer follows the actor's anchor.
void detach(BitmapWrapper& w) {
  auto* parent = w.parent();
  if (!parent) return;
  // The attached lists hold Dynamic values, so the wrapper is boxed to be found in them.
  const core::Dynamic self{core::Ref<BitmapWrapper>(&w)};
  if (auto* actor = dynamic_cast<models::Actor*>(parent)) {
    if (actor->attachedImages) actor->attachedImages->remove(self);
    w.cacheParentAnchor = utils::Utils::zero;
  } else if (auto* layer = dynamic_cast<Layer*>(parent); layer && layer->attachedImages) {
    layer->attachedImages->remove(self);
  }
  // The lists are updated above while the parent is still known; afterwards the wrapper belongs to
  // nobody and can be added elsewhere.
  parent->removeChild(&w);
}

// Adds the wrapper to a layer's display list (in front, or at the back) and
// to the layer's attached images, once.
void attachToLayer(const Script::Wrapper& w, Layer& layer, bool back) {
  // Leaving the old owner first also covers a wrapper that is already on this layer: it is taken
  // out and added again at the wanted end.
  detach(*w);
  if (back)
    layer.addChildAt(w, 0);
  else
    layer.addChild(w);
  if (layer.attachedImages && layer.attachedImages->indexOf(core::Dynamic(w)) < 0) layer.attachedImages->push(core::Dynamic(w));
}

// Moves a wrapper within its parent's drawing order, where 0 is the back. An index out of range,
// or a wrapper without a parent, changes nothing, and the order calls below rely on that.
void moveInParent(const Script::Wrapper& w, int index) {
  if (!w) return;
  auto* parent = w->parent();
  if (parent && index >= 0 && index < parent->numChildren()) parent->setChildIndex(w.get(), index);
}

}  // namespace

void Script::drawTextOnImage(const Image& image, const std::string& text, int32_t x, int32_t y,
                             const Ref<models::Font>& font) {
  // The position follows the image scaling, while the letter spacing and text size come from the
  // font itself.
  if (!image || !font || !font->font) return;
  font->font->renderToImg(*image, text, 0, 1, scaled(x), scaled(y), font->letterSpacing, font->fontScale, 0, false);
}

Script::Image Script::getImageForActor(const Ref<models::Actor>& actor) {
  return actor ? actor->getCurrentImage() : nullptr;
}

void Script::attachImageToActor(const Wrapper& wrapper, const Ref<models::Actor>& actor, int32_t x,
                                int32_t y, int32_t position) {
  if (!wrapper || !actor) return;
  // Must come before the anchor is set below, because leaving an actor resets the wrapper's anchor
  // to zero.
  detach(*wrapper);
  if (position == BACK)
    actor->addChildAt(wrapper, 0);
  else
    actor->addChild(wrapper);
  // Ties the wrapper to the actor's anchor, or to the zero point when the actor has none. It is
  // set before place, which sets the position.
  wrapper->cacheParentAnchor = actor->cacheAnchor ? actor->cacheAnchor : utils::Utils::zero;
  place(*wrapper, x, y);
  // The list is made when the first image is attached.
  if (!actor->attachedImages) actor->attachedImages = core::make<core::Array>();
  // No search for a duplicate is needed here: detach has already removed an earlier entry from
  // this actor's list.
  actor->attachedImages->push(Dynamic(wrapper));
}

void Script::removeImage(const Wrapper& wrapper) {
  if (wrapper) detach(*wrapper);
}

void Script::attachImageToHUD(const Wrapper& wrapper, int32_t x, int32_t y) {
  // Tested before detach, so without a HUD layer the wrapper stays where it was.
  if (!wrapper || !engine->hudLayer) return;
  detach(*wrapper);
  engine->hudLayer->addChild(wrapper);
  if (engine->hudLayer->attachedImages) engine->hudLayer->attachedImages->push(Dynamic(wrapper));
  place(*wrapper, x, y);
}

void Script::attachImageToLayer(const Wrapper& wrapper, const SceneLayer& layer, int32_t x, int32_t y,
                                int32_t position) {
  // Anything that is not a Layer, null included, gives a null pointer here, and the call then
  // leaves the wrapper in place.
  auto* l = dynamic_cast<Layer*>(layer.get());
  if (!wrapper || !l) return;
  // Any position other than BACK means the front.
  attachToLayer(wrapper, *l, position == BACK);
  place(*wrapper, x, y);
}

void Script::setOrderForImage(const Wrapper& wrapper, int32_t index) { moveInParent(wrapper, index); }

// Gives -1 for a null wrapper or one without a parent, so it cannot be mistaken for a real index.
int32_t Script::getOrderForImage(const Wrapper& wrapper) {
  auto* parent = wrapper ? wrapper->parent() : nullptr;
  return parent ? parent->getChildIndex(wrapper.get()) : -1;
}

// At the very back this asks for index -1, which moveInParent ignores, so the image stays put.
// Moving forward from the front is ignored in the same way.
void Script::bringImageBack(const Wrapper& wrapper) { moveInParent(wrapper, getOrderForImage(wrapper) - 1); }
void Script::bringImageForward(const Wrapper& wrapper) { moveInParent(wrapper, getOrderForImage(wrapper) + 1); }
void Script::bringImageToBack(const Wrapper& wrapper) { moveInParent(wrapper, 0); }

// The last index is the front: among 5 children it is 4. The parent is tested first because its
// child count is needed.
void Script::bringImagetoFront(const Wrapper& wrapper) {
  if (wrapper && wrapper->parent()) moveInParent(wrapper, wrapper->parent()->numChildren() - 1);
}

void Script::setXForImage(const Wrapper& wrapper, double x) {
  if (wrapper) wrapper->set_imgX(x);
}

void Script::setYForImage(const Wrapper& wrapper, double y) {
  if (wrapper) wrapper->set_imgY(y);
}

void Script::setOriginForImage(const Wrapper& wrapper, double x, double y) {
  if (wrapper) wrapper->setOrigin(x, y);
}

// setFilters takes the whole list, so the present filters are fetched, the new one is added at the
// end and all are set again. Repeated calls therefore stack filters.
void Script::setFilterForImage(const Wrapper& wrapper, const Ref<platform::display::BitmapFilter>& filter) {
  if (!wrapper || !wrapper->img || !filter) return;
  auto filters = wrapper->filters();
  filters.push_back(filter);
  wrapper->img->setFilters(filters);
}

// An empty list removes every filter at once.
void Script::clearFiltersForImage(const Wrapper& wrapper) {
  if (wrapper && wrapper->img) wrapper->img->setFilters({});
}

void Script::moveImageTo(const Wrapper& wrapper, double x, double y, double duration, const Easing& easing) {
  if (!wrapper) return;
  wrapper->get_tweenProps()->xy->tween(wrapper->imgX, x, wrapper->imgY, y, easing, milliseconds(duration));
}

// The target is fixed when the call is made. From imgX 40, a dx of 10 aims at 50; a second call
// halfway through counts from the position reached by then.
void Script::moveImageBy(const Wrapper& wrapper, double dx, double dy, double duration, const Easing& easing) {
  if (!wrapper) return;
  moveImageTo(wrapper, wrapper->imgX + dx, wrapper->imgY + dy, duration, easing);
}

// Starts from the current rotation and runs to the angle as given, with no reduction to a single
// turn here, so 720 from 0 is passed on as it is.
void Script::spinImageTo(const Wrapper& wrapper, double angle, double duration, const Easing& easing) {
  if (!wrapper) return;
  wrapper->get_tweenProps()->angle->tween(wrapper->rotation(), angle, easing, milliseconds(duration));
}

// From a rotation of 30, an angle of 90 leads to 120.
void Script::spinImageBy(const Wrapper& wrapper, double angle, double duration, const Easing& easing) {
  if (!wrapper) return;
  spinImageTo(wrapper, wrapper->rotation() + angle, duration, easing);
}

// The alpha is handed on without conversion, so it uses the same range as the wrapper's own alpha,
// not a percentage.
void Script::fadeImageTo(const Wrapper& wrapper, double alpha, double duration, const Easing& easing) {
  if (!wrapper) return;
  wrapper->get_tweenProps()->alpha->tween(wrapper->alpha(), alpha, easing, milliseconds(duration));
}

// The scales are target values, not factors on the present size: from a scale of 2, a target of 3
// ends at 3.
void Script::growImageTo(const Wrapper& wrapper, double scaleX, double scaleY, double duration,
                         const Easing& easing) {
  if (!wrapper) return;
  wrapper->get_tweenProps()->scaleXY->tween(wrapper->scaleX(), scaleX, wrapper->scaleY(), scaleY, easing,
                                            milliseconds(duration));
}

void script::registerImages(core::ClassBuilder<Script>& b) {
  using S = Script;
  // Defaults fill trailing arguments: resizeImage has three for both factors and smoothing, and
  // the tweens get a duration of 1 second and a null easing. They must be kept in step with the
  // parameter order.
  b.staticMethod("newImage", &S::newImage)
      .staticMethod("captureScreenshot", &S::captureScreenshot)
      .staticMethod("getExternalImage", &S::getExternalImage)
      .staticMethod("loadImageFromURL", &S::loadImageFromURL)
      .staticMethod("getSubImage", &S::getSubImage)
      .staticMethod("resizeImage", &S::resizeImage, {1.0, 1.0, true})
      .staticMethod("imageGetPixel", &S::imageGetPixel)
      .staticMethod("drawImageOnImage", &S::drawImageOnImage)
      .staticMethod("clearImage", &S::clearImage)
      .staticMethod("clearImagePartially", &S::clearImagePartially)
      .staticMethod("clearImageUsingMask", &S::clearImageUsingMask)
      .staticMethod("retainImageUsingMask", &S::retainImageUsingMask)
      .staticMethod("fillImage", &S::fillImage, {0})
      .staticMethod("filterImage", &S::filterImage)
      .staticMethod("imageSetPixel", &S::imageSetPixel)
      .staticMethod("imageSwapColor", &S::imageSwapColor, {0, 0})
      .staticMethod("flipImageHorizontal", &S::flipImageHorizontal)
      .staticMethod("flipImageVertical", &S::flipImageVertical)
      .staticMethod("drawTextOnImage", &S::drawTextOnImage)
      .staticMethod("getImageForActor", &S::getImageForActor)
      .staticMethod("attachImageToActor", &S::attachImageToActor, {Script::FRONT})
      .staticMethod("removeImage", &S::removeImage)
      .staticMethod("attachImageToHUD", &S::attachImageToHUD)
      .staticMethod("attachImageToLayer", &S::attachImageToLayer, {Script::FRONT})
      .staticMethod("setOrderForImage", &S::setOrderForImage)
      .staticMethod("getOrderForImage", &S::getOrderForImage)
      .staticMethod("bringImageBack", &S::bringImageBack)
      .staticMethod("bringImageForward", &S::bringImageForward)
      .staticMethod("bringImageToBack", &S::bringImageToBack)
      .staticMethod("bringImagetoFront", &S::bringImagetoFront)
      .staticMethod("setXForImage", &S::setXForImage)
      .staticMethod("setYForImage", &S::setYForImage)
      .staticMethod("setOriginForImage", &S::setOriginForImage)
      .staticMethod("setFilterForImage", &S::setFilterForImage)
      .staticMethod("clearFiltersForImage", &S::clearFiltersForImage)
      .staticMethod("moveImageTo", &S::moveImageTo, {1.0, core::Dynamic()})
      .staticMethod("moveImageBy", &S::moveImageBy, {1.0, core::Dynamic()})
      .staticMethod("spinImageTo", &S::spinImageTo, {1.0, core::Dynamic()})
      .staticMethod("spinImageBy", &S::spinImageBy, {1.0, core::Dynamic()})
      .staticMethod("fadeImageTo", &S::fadeImageTo, {1.0, core::Dynamic()})
      .staticMethod("growImageTo", &S::growImageTo, {1.0, 1.0, 1.0, core::Dynamic()});
}

}  // namespace com::tessary::behavior
