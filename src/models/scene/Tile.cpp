/*
 * Runs a tile's animation and prepares the images it is drawn from. create() builds the tile,
 * gives an autotile one sub-tile per look and loads graphics if the atlas is active;
 * loadGraphics() then installs the tile's own frame strip or cuts an autotile's image into one
 * strip per sub-tile. From then on update() turns the frames, and TileLayer::draw reads currFrame,
 * data and updateSource. Cutting goes through the static dummyRect, whose size has to be set
 * before sourceRect() moves it.
 */
#include "models/scene/Tile.h"

#include <cmath>

#include "core/ClassBuilder.h"
#include "core/ValueRef.h"
#include "models/scene/AutotileFormat.h"
#include "engine/Engine.h"
#include "models/scene/Tileset.h"
#include "platform/assets/Assets.h"

namespace com::tessary::models::scene {

using platform::display::BitmapData;
using platform::geom::Point;
using platform::geom::Rectangle;

// Scratch space shared by all tiles: each sourceRect() call overwrites the result of the one
// before.
platform::geom::Rectangle Tile::dummyRect;

DD_DEFINE_CLASS(Tile, "com.tessary.models.scene.Tile")

void Tile::registerClass() {
  core::ClassBuilder<Tile>(staticClass())
      .field("tileID", &Tile::tileID)
      .field("collisionID", &Tile::collisionID)
      .field("metadata", &Tile::metadata)
      .field("frameIndex", &Tile::frameIndex)
      .computed("parent", [](const Tile& t) { return t.parent; })
      .field("autotileFormat", &Tile::autotileFormat)
      .computed("autotiles",
                [](const Tile& t) {
                  if (!t.hasAutotiles()) return core::Dynamic();
                  auto list = core::make<core::Array>();
                  for (const auto& sub : t.autotiles) list->push(sub);
                  return core::Dynamic(list);
                })
      .field("autotileMergeSet", &Tile::autotileMergeSet)
      .field("pixels", &Tile::pixels)
      .computed("durations",
                [](const Tile& t) {
                  auto list = core::make<core::Array>();
                  for (int32_t d : t.durations) list->push(core::Dynamic(d));
                  return core::Dynamic(list);
                })
      .computed("frames", [](const Tile&) { return core::Dynamic(); })
      .field("currFrame", &Tile::currFrame)
      .field("currTime", &Tile::currTime)
      .field("updateSource", &Tile::updateSource)
      .field("data", &Tile::data)
      .method("update", &Tile::update)
      .method("loadGraphics", &Tile::loadGraphics)
      .method("unloadGraphics", &Tile::unloadGraphics)
      .method("loadAnimationPixels", &Tile::loadAnimationPixels)
      .dynamicMethod("getSource",
                     [](Tile& t, core::Args a) {
                       return core::wrapValue(t.getSource(core::arg(a, 0).toInt(), core::arg(a, 1).toInt()));
                     })
      .dynamicMethod("createAutotileAnimations",
                     [](Tile& t, core::Args a) {
                       auto* image = core::arg(a, 0).as<BitmapData>();
                       auto* format = core::arg(a, 1).as<AutotileFormat>();
                       if (!image || !format) return core::Dynamic();
                       return core::Dynamic(core::Array::of(t.createAutotileAnimations(*image, *format)));
                     })
      // The scratch rectangle itself, as sourceRect gives it.
      .staticValueField("dummyRect", &dummyRect)
      .staticFunction("sourceRect", [](core::Args a) {
        const Point* point = core::valueIn<Point>(core::arg(a, 0));
        if (point) sourceRect(*point, core::arg(a, 1).toInt());
        return core::Dynamic(core::make<core::ValueRef<Rectangle>>(&dummyRect, core::Ref<core::Object>()));
      });
}

Tile::Tile(int32_t tileID, int32_t collisionID, std::string metadata, int32_t frameIndex,
           std::vector<int32_t> durations, core::Ref<AutotileFormat> autotileFormat,
           core::Ref<core::IntMap> autotileMergeSet, Tileset* parent)
    : tileID(tileID),
      collisionID(collisionID),
      metadata(std::move(metadata)),
      frameIndex(frameIndex),
      parent(parent),
      durations(std::move(durations)) {
  // A merge set passed without a format is ignored and stays null.
  if (autotileFormat) {
    this->autotileFormat = std::move(autotileFormat);
    this->autotileMergeSet = std::move(autotileMergeSet);
  }
}

core::Ref<Tile> Tile::create(int32_t tileID, int32_t collisionID, std::string metadata, int32_t frameIndex,
                             std::vector<int32_t> durations, core::Ref<AutotileFormat> autotileFormat,
                             core::Ref<core::IntMap> autotileMergeSet, Tileset* parent) {
  // All but the merge set are copied here, not moved, since the loop below passes them again to
  // the sub-tiles.
  auto tile = core::make<Tile>(tileID, collisionID, metadata, frameIndex, durations, autotileFormat,
                               std::move(autotileMergeSet), parent);
  if (tile->autotileFormat) {
    const int32_t looks = tile->autotileFormat->autotileArrayLength;
    tile->autotiles.reserve(static_cast<size_t>(std::max(looks, 0)));
    // The null format ends the recursion at one level: a format with 4 looks gives 4 sub-tiles
    // that have none themselves.
    for (int32_t i = 0; i < looks; ++i)
      tile->autotiles.push_back(
          create(tileID, collisionID, metadata, frameIndex, durations, nullptr, nullptr, parent));
  }
  // Comes after the loop because loadGraphics() hands its strips to the sub-tiles, which must
  // exist by then.
  if (parent && parent->isAtlasActive()) tile->loadGraphics();
  tile->updateSource = false;
  tile->currFrame = 0;
  tile->currTime = 0;
  return tile;
}

void Tile::update(double elapsed) {
  if (durations.size() == 1 || Engine::paused) return;
  currTime += core::truncToInt(std::floor(elapsed));
  const int32_t d = currFrame >= 0 && static_cast<size_t>(currFrame) < durations.size()
                        ? durations[static_cast<size_t>(currFrame)]
                        : 0;
  // With durations 100 and 200 and steps of 16.7, time counts 16 a step; the seventh step reaches
  // 112, over 100, so frame 1 starts with 12 already counted. After a long step the surplus
  // carries over into the following ones.
  if (currTime > d) {
    currTime -= d;
    ++currFrame;
    if (currFrame < 0 || static_cast<size_t>(currFrame) >= durations.size()) currFrame = 0;
    // Tells TileLayer::draw to work out the cached source rectangle again; draw clears the flag.
    updateSource = true;
  }
}

Rectangle Tile::getSource(int32_t tileWidth, int32_t tileHeight) const {
  const double s = Engine::SCALE;
  // Frames lie side by side from the left: tile width 32, frame 2 and SCALE 2 give x 128 and width
  // 64.
  return {tileWidth * currFrame * s, 0, tileWidth * s, tileHeight * s};
}

void Tile::loadGraphics() {
  // A still, plain tile needs no strip, since it is drawn from the tileset's sheet. An autotile
  // goes on even with a single frame, because its looks have to be composed.
  if (durations.size() <= 1 && !autotileFormat) return;
  const std::string path = "assets/graphics/" + Engine::IMG_BASE + "/tileset-" +
                           std::to_string(parent ? parent->ID : 0) + "-" + std::to_string(tileID) + ".png";
  core::Ref<BitmapData> image = platform::assets::getBitmapData(path, false);
  if (autotileFormat) {
    if (!image) return;
    auto strips = createAutotileAnimations(*image, *autotileFormat);
    // Strip i belongs to look i, so both lists are walked together and the shorter one ends the
    // loop.
    for (size_t i = 0; i < strips.size() && i < autotiles.size(); ++i)
      autotiles[i]->loadAnimationPixels(strips[i]);
  } else {
    loadAnimationPixels(image);
  }
}

// With data null, drawing falls back to the tileset's sheet. The frame counters keep their values.
void Tile::unloadGraphics() {
  pixels = nullptr;
  data = nullptr;
  for (auto& sub : autotiles) sub->unloadGraphics();
}

void Tile::loadAnimationPixels(const core::Ref<BitmapData>& image) {
  if (!image) return;
  pixels = image;
  // Rectangle i is frame i, which lets TileLayer::draw use currFrame as the id. Without a tileset
  // the rectangles have no size.
  data = core::make<platform::display::Tileset>(image);
  const double s = Engine::SCALE;
  const int32_t tw = parent ? parent->tileWidth : 0, th = parent ? parent->tileHeight : 0;
  // A local frame counter: the frame shown is left as it was.
  for (size_t i = 0; i < durations.size(); ++i)
    data->addRect(Rectangle(tw * static_cast<double>(i) * s, 0, tw * s, th * s));
}

std::vector<core::Ref<BitmapData>> Tile::createAutotileAnimations(const BitmapData& image,
                                                                  const AutotileFormat& format) const {
  std::vector<core::Ref<BitmapData>> strips;
  const int32_t n = std::max<int32_t>(static_cast<int32_t>(durations.size()), 1);
  const int32_t across = std::max(format.tilesAcross, 1), down = std::max(format.tilesDown, 1);
  // The image holds one block per frame, side by side, each tilesAcross tiles wide: 128 pixels
  // with 2 frames and 2 tiles across give w = 128 / 2 / 2 = 32.
  const int32_t w = core::truncToInt(static_cast<double>(image.width()) / n / across);
  const int32_t h = core::truncToInt(static_cast<double>(image.height()) / down);
  // An image too small for its frames gives no strips, and loadGraphics() then leaves the
  // sub-tiles as they are.
  if (w <= 0 || h <= 0) return strips;
  const int32_t hw = core::truncToInt(w * 0.5), hh = core::truncToInt(h * 0.5);
  dummyRect.width = hw;
  dummyRect.height = hh;
  strips.reserve(format.animCorners.size());
  for (const auto& corners : format.animCorners) {
    // Transparent, so that the odd last column or row shows no seam.
    auto strip = BitmapData::create(w * n, h, true, 0);
    if (corners) {
      for (int32_t j = 0; j < n; ++j) {
        const double dx = j * w;
        // Start of frame j's block in the image: with 2 tiles across and w 32, frame 1 starts at 2
        // * 1 * 32 = 64, while its place in the strip is 1 * 32.
        const int32_t o = across * j * w;
        strip->copyPixels(image, sourceRect(corners->tl, o), Point(dx, 0));
        strip->copyPixels(image, sourceRect(corners->tr, o), Point(dx + hw, 0));
        strip->copyPixels(image, sourceRect(corners->br, o), Point(dx + hw, hh));
        strip->copyPixels(image, sourceRect(corners->bl, o), Point(dx, hh));
      }
    }
    // Pushed even without corners, so that strip positions keep matching look numbers.
    strips.push_back(strip);
  }
  return strips;
}

const Rectangle& Tile::sourceRect(const Point& point, int32_t offset) {
  // Points count quarter-tile pieces, not pixels: with pieces 16 wide, point x 3 and offset 64
  // give 3 * 16 + 64 = 112.
  dummyRect.x = point.x * dummyRect.width + offset;
  dummyRect.y = point.y * dummyRect.height;
  return dummyRect;
}

}  // namespace com::tessary::models::scene
