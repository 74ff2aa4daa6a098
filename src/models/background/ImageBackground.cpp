/*
 * Loads a background's numbered frame images, tiles them when the background repeats, and swaps in
 * a placeholder when its graphics are unloaded. graphicsLoaded makes a second load or unload do
 * nothing. During a load img is also the working slot: drawRepeated reads the frame from it and
 * leaves the tiled image there. After a reload, the layers that show this background are told to
 * rebuild.
 */
#include "models/background/ImageBackground.h"

#include <algorithm>

#include "core/ClassBuilder.h"
#include "engine/Engine.h"
#include "models/scene/layers/BackgroundLayer.h"
#include "platform/assets/Assets.h"

namespace com::tessary::models::background {

using core::truncToInt;
using platform::display::BitmapData;

DD_DEFINE_CLASS(ImageBackground, "com.tessary.models.background.ImageBackground")

void ImageBackground::registerClass() {
  core::ClassBuilder<ImageBackground>(staticClass())
      .parent<Resource>()
      .field("currFrame", &ImageBackground::currFrame)
      .field("currTime", &ImageBackground::currTime)
      .field("img", &ImageBackground::img)
      .computed("frames",
                [](const ImageBackground& b) {
                  // Scripts get a new list at each read, so adding to it or removing from it does
                  // not change the background's own frames.
                  auto list = core::make<core::Array>();
                  for (const auto& f : b.frames) list->push(f);
                  return core::Dynamic(list);
                })
      .computed("durations",
                [](const ImageBackground& b) {
                  auto list = core::make<core::Array>();
                  for (int32_t d : b.durations) list->push(core::Dynamic(d));
                  return core::Dynamic(list);
                })
      .field("parallaxX", &ImageBackground::parallaxX)
      .field("parallaxY", &ImageBackground::parallaxY)
      .field("repeats", &ImageBackground::repeats)
      .field("repeated", &ImageBackground::repeated)
      .field("graphicsLoaded", &ImageBackground::graphicsLoaded)
      .method("update", &ImageBackground::update)
      .dynamicMethod("draw", [](ImageBackground& b, core::Args a) { return drawByName(b, a); })
      .method("drawRepeated", &ImageBackground::drawRepeated);
}

ImageBackground::ImageBackground(int32_t ID, int32_t atlasID, std::string name,
                                 std::vector<int32_t> durations, double parallaxX, double parallaxY,
                                 bool repeats)
    : Resource(ID, std::move(name), atlasID),
      durations(std::move(durations)),
      parallaxX(parallaxX),
      parallaxY(parallaxY),
      repeats(repeats) {}

core::Ref<ImageBackground> ImageBackground::create(int32_t ID, int32_t atlasID, std::string name,
                                                   std::vector<int32_t> durations, double parallaxX,
                                                   double parallaxY, bool repeats) {
  auto b = core::make<ImageBackground>(ID, atlasID, std::move(name), std::move(durations), parallaxX,
                                       parallaxY, repeats);
  // Runs on the finished object, because a virtual call made inside the base constructor would not
  // reach a derived class's override.
  b->finishConstruction();
  return b;
}

void ImageBackground::finishConstruction() {
  if (isAtlasActive()) loadGraphics();
  // Comes after the load because drawRepeated sets the flag during it; the images stay tiled all
  // the same.
  repeated = false;
}

void ImageBackground::loadGraphics() {
  if (graphicsLoaded) return;
  const std::string base = "assets/graphics/" + Engine::IMG_BASE + "/background-" + std::to_string(ID) + "-";
  // A still background has no durations but still loads one image, ending in "-0.png"; three
  // durations load "-0.png" to "-2.png".
  const size_t count = std::max<size_t>(durations.size(), 1);
  frames.clear();
  for (size_t i = 0; i < count; ++i) {
    core::Ref<BitmapData> image = platform::assets::getBitmapData(base + std::to_string(i) + ".png", false);
    if (repeats && image) {
      img = image;
      drawRepeated(nullptr, truncToInt(Engine::screenWidth * Engine::SCALE),
                   truncToInt(Engine::screenHeight * Engine::SCALE));
      frames.push_back(img);
    } else {
      // A missing image is stored as null, so that later frames keep the index of their duration.
      frames.push_back(image);
    }
  }
  // Tiling left the last tiled frame in img, so the first one is put back.
  img = frames.empty() ? nullptr : frames[0];
  graphicsLoaded = true;
}

void ImageBackground::unloadGraphics() {
  if (!graphicsLoaded) return;
  img = BitmapData::create(1, 1, true, 0xFFFFFFFF);
  currFrame = 0;
  repeated = false;
  // All entries share the one-pixel white image. With no durations the list becomes empty, while
  // img still holds the placeholder.
  frames.assign(durations.size(), img);
  graphicsLoaded = false;
}

void ImageBackground::reloadGraphics(int32_t subID) {
  // Must precede the layer loop, so that the layers rebuild from the new images.
  Resource::reloadGraphics(subID);
  Engine* engine = Engine::engine.get();
  if (!engine || !engine->backgroundLayers) return;
  const core::Ref<core::Array> layers = engine->backgroundLayers;
  for (size_t i = 0; i < layers->size(); ++i)
    if (auto* layer = (*layers)[i].as<scene::layers::BackgroundLayer>(); layer && layer->model.get() == this)
      layer->reload(layer->resourceID);
}

void ImageBackground::draw(platform::display::Graphics&, int32_t, int32_t, int32_t, int32_t) {}

void ImageBackground::drawRepeated(core::Object* layer, int32_t w, int32_t h) {
  (void)layer;
  if (!img) return;
  const int32_t tw = img->width(), th = img->height();
  // An image that already covers the area is kept as it is. Zero sizes also leave here, before the
  // remainders and divisions below would divide by zero.
  if ((tw >= w && th >= h) || tw <= 0 || th <= 0) {
    repeated = true;
    return;
  }
  // Rounds up to whole tiles: with tw = 300, w = 800 becomes 800 + 300 - 200 = 900. An exact
  // multiple gains a tile, so 900 becomes 1200. A side no longer than the tile is left alone.
  if (w > tw) w = w + tw - w % tw;
  if (h > th) h = h + th - h % th;
  // The larger value matters when only one side needs tiling: with w = 200 and tw = 300 the result
  // stays 300 wide instead of cutting the image.
  auto tiled = BitmapData::create(std::max(w, tw), std::max(h, th), true, 0);
  // The inclusive bounds are needed when a side is shorter than the tile: 200 / 300 is 0, and
  // column 0 must still be copied. For w = 900 and tw = 300 the last column starts at 900, just
  // past the right edge, and adds no pixels.
  for (int32_t r = 0; r <= h / th; ++r)
    for (int32_t c = 0; c <= w / tw; ++c)
      tiled->copyPixels(*img, img->rect(), platform::geom::Point(tw * c, th * r));
  img = tiled;
  repeated = true;
}

}  // namespace com::tessary::models::background
