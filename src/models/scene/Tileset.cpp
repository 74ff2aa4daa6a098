/*
 * Cuts a tileset image into a padded sheet and registers each tile's rectangle on it for drawing.
 * loadGraphics fetches the image, lets the tiles load their own graphics, and has setupFLTileset
 * build the sheet and fill sheetMap. convertPixels and getImageSourceForTile must agree on one
 * layout: cells two pixels larger than the scaled tile, framesAcross to a row, with the tile one
 * pixel in. A change to one needs the same change in the other. Unloading drops the image and
 * sheet, and reloading runs both steps or refreshes one tile's own graphics.
 */
#include "models/scene/Tileset.h"

#include <algorithm>
#include <cstdint>

#include "core/ClassBuilder.h"
#include "core/ValueRef.h"
#include "engine/Config.h"
#include "engine/Engine.h"
#include "platform/assets/Assets.h"
#include "platform/sys/PlatformError.h"

namespace com::tessary::models::scene {

using core::truncToInt;
using platform::display::BitmapData;
using platform::geom::Point;
using platform::geom::Rectangle;

platform::geom::Rectangle Tileset::temp;

DD_DEFINE_CLASS(Tileset, "com.tessary.models.scene.Tileset")

void Tileset::registerClass() {
  core::ClassBuilder<Tileset>(staticClass())
      .parent<Resource>()
      .field("framesAcross", &Tileset::framesAcross)
      .field("framesDown", &Tileset::framesDown)
      .field("tileWidth", &Tileset::tileWidth)
      .field("tileHeight", &Tileset::tileHeight)
      .field("readableImages", &Tileset::readableImages)
      .field("pixels", &Tileset::pixels)
      .field("graphicsLoaded", &Tileset::graphicsLoaded)
      .field("flTileset", &Tileset::flTileset)
      .computed("tiles",
                [](const Tileset& t) {
                  // A new array is built on each read, so changes a caller makes to it do not
                  // reach the tileset's own list.
                  auto list = core::make<core::Array>();
                  for (const auto& tile : t.tiles) list->push(tile);
                  return core::Dynamic(list);
                })
      .computed("sheetMap",
                [](const Tileset& t) {
                  auto map = core::make<core::IntMap>();
                  // Entries of -1 are left out, so a tile that is not registered is a missing key
                  // here rather than a negative value.
                  for (size_t i = 0; i < t.sheetMap.size(); ++i)
                    if (t.sheetMap[i] >= 0) map->set(static_cast<int32_t>(i), core::Dynamic(t.sheetMap[i]));
                  return core::Dynamic(map);
                })
      .method("setupFLTileset", &Tileset::setupFLTileset)
      .dynamicMethod("convertPixels",
                     [](Tileset& t, core::Args a) {
                       // An argument that is not bitmap data gives null instead of a sheet.
                       auto* image = core::arg(a, 0).as<platform::display::BitmapData>();
                       return image ? core::Dynamic(t.convertPixels(*image)) : core::Dynamic();
                     })
      .dynamicMethod("getImageSourceForTile",
                     [](Tileset& t, core::Args a) {
                       return core::wrapValue(t.getImageSourceForTile(core::arg(a, 0).toInt(), core::arg(a, 1).toInt(),
                                                                      core::arg(a, 2).toInt()));
                     })
      .staticValueField("temp", &temp);
}

Tileset::Tileset(int32_t ID, int32_t atlasID, std::string name, int32_t framesAcross, int32_t framesDown,
                 int32_t tileWidth, int32_t tileHeight, bool readableImages,
                 std::vector<core::Ref<Tile>> tiles)
    : Resource(ID, std::move(name), atlasID),
      framesAcross(framesAcross),
      framesDown(framesDown),
      tileWidth(tileWidth),
      tileHeight(tileHeight),
      tiles(std::move(tiles)),
      readableImages(readableImages) {}

namespace {
// Whether an image of that size can be made.
bool tilesetSheetFits(int64_t w, int64_t h) {
  // Checked in 64 bits first, since the casts to int below would otherwise change a larger value
  // before checkSize saw it.
  if (w > INT32_MAX || h > INT32_MAX) return false;
  try {
    // checkSize reports a size it refuses by throwing, which is turned into a plain no here so
    // that the caller can fall back.
    BitmapData::checkSize(static_cast<int>(w), static_cast<int>(h));
    return true;
  } catch (const platform::sys::PlatformError&) {
    return false;
  }
}
}  // namespace

core::Ref<BitmapData> Tileset::convertPixels(const BitmapData& image) const {
  const int32_t tw = truncToInt(tileWidth * Engine::SCALE), th = truncToInt(tileHeight * Engine::SCALE);
  const int32_t imageCols = tw > 0 ? image.width() / tw : 0, rows = th > 0 ? image.height() / th : 0;
  // The sheet has the rows of the image and framesAcross cells to a row, the
  // grid the tiles' rectangles are taken on, so that a tileset whose image is
  // narrower than framesAcross tiles still finds every rectangle on the sheet
  // (on a transparent cell past the image's edge) instead of off it, where
  // drawing would smear the sheet's last column. An image's columns beyond
  // framesAcross are named by no rectangle and are left out. A grid too large
  // for an image keeps the image's own columns.
  int32_t cols = imageCols;
  // Two pixels are added for each whole tile column. An image 96 wide with 32 pixel tiles has 3
  // columns and gives 96 + 6 = 102.
  int64_t width = image.width() + 2 * static_cast<int64_t>(imageCols);
  const int64_t height = image.height() + 2 * static_cast<int64_t>(rows);
  if (tw > 0 && framesAcross > 0 && framesAcross != imageCols) {
    // With framesAcross 4 and 32 pixel tiles this is 4 × 34 = 136, even if the image holds only 3
    // columns. The product is taken in 64 bits so that a large grid cannot overflow before the
    // size check.
    const int64_t across = static_cast<int64_t>(framesAcross) * (tw + 2);
    if (tilesetSheetFits(across, height)) {
      cols = framesAcross;
      width = across;
    }
  }
  auto sheet = BitmapData::create(static_cast<int>(width), static_cast<int>(height), true, 0);
  // Only columns present in both the image and the sheet are copied; further sheet columns keep
  // the transparent fill.
  const int32_t copied = std::min(cols, imageCols);
  for (int32_t r = 0; r < rows; ++r)
    for (int32_t c = 0; c < copied; ++c)
      sheet->copyPixels(image, Rectangle(c * tw, r * th, tw, th), Point(c * (tw + 2) + 1, r * (th + 2) + 1));
  // Each tile's gutter repeats its edge pixels; the gutter corners stay clear.
  for (int32_t r = 0; r < rows; ++r) {
    for (int32_t c = 0; c < copied; ++c) {
      // The top left pixel of the tile itself, one pixel inside its cell. The gutter lies at x0 -
      // 1, x0 + tw, y0 - 1 and y0 + th.
      const int32_t x0 = c * (tw + 2) + 1, y0 = r * (th + 2) + 1;
      for (int32_t x = x0; x < x0 + tw; ++x) {
        sheet->setPixel32(x, y0 - 1, sheet->getPixel32(x, y0));
        sheet->setPixel32(x, y0 + th, sheet->getPixel32(x, y0 + th - 1));
      }
      for (int32_t y = y0; y < y0 + th; ++y) {
        sheet->setPixel32(x0 - 1, y, sheet->getPixel32(x0, y));
        sheet->setPixel32(x0 + tw, y, sheet->getPixel32(x0 + tw - 1, y));
      }
    }
  }
  return sheet;
}

// The size is given unscaled. The result is built in the shared temp but returned by value, so a
// later call does not change a rectangle already handed out.
Rectangle Tileset::getImageSourceForTile(int32_t tileID, int32_t w, int32_t h) const {
  // Whole drawing pixels, as the sheet lays its tiles out: every rectangle
  // lies on its cell at every scale.
  const int32_t tw = truncToInt(w * Engine::SCALE), th = truncToInt(h * Engine::SCALE);
  temp.x = temp.y = 0;
  if (tileID >= 0 && static_cast<size_t>(tileID) < tiles.size() && tiles[static_cast<size_t>(tileID)] &&
      framesAcross > 0) {
    // The place on the sheet comes from the tile's frameIndex, not from its identifier. Frame 5
    // with framesAcross 4 is column 1, row 1, so 32 pixel tiles at scale 1 start at (35, 35).
    const int32_t frame = tiles[static_cast<size_t>(tileID)]->frameIndex;
    const int32_t column = frame % framesAcross, row = frame / framesAcross;
    temp.x = column * (tw + 2) + 1;
    temp.y = row * (th + 2) + 1;
  }
  temp.width = tw;
  temp.height = th;
  return temp;
}

void Tileset::setupFLTileset() {
  // Reset before the image check, so that without an image every identifier counts as unregistered
  // and sheetID gives 0.
  sheetMap.assign(tiles.size(), -1);
  if (!pixels) return;
  flTileset = core::make<platform::display::Tileset>(convertPixels(*pixels));
  for (const auto& tile : tiles)
    if (tile && tile->tileID >= 0 && static_cast<size_t>(tile->tileID) < sheetMap.size())
      sheetMap[static_cast<size_t>(tile->tileID)] =
          flTileset->addRect(getImageSourceForTile(tile->tileID, tileWidth, tileHeight));
}

void Tileset::loadGraphics() {
  if (graphicsLoaded) return;
  pixels = platform::assets::getBitmapData(
      "assets/graphics/" + Engine::IMG_BASE + "/tileset-" + std::to_string(ID) + ".png", false);
  for (auto& tile : tiles)
    if (tile) tile->loadGraphics();
  // Must come before the disposal below, because convertPixels copies from the pixels of the
  // image.
  setupFLTileset();
  // Drawing uses the padded sheet, so the source image can go unless the tileset asks to keep it
  // readable.
  if (Config::disposeImages && !readableImages && pixels) pixels->dispose();
  graphicsLoaded = true;
}

void Tileset::unloadGraphics() {
  if (!graphicsLoaded) return;
  // loadGraphics may already have disposed the image, hence the test for readable pixels.
  if (pixels && pixels->readable()) pixels->dispose();
  pixels = nullptr;
  flTileset = nullptr;
  for (auto& tile : tiles)
    if (tile) tile->unloadGraphics();
  graphicsLoaded = false;
}

void Tileset::reloadGraphics(int32_t subID) {
  if (subID == -1) {
    // Unloading first clears graphicsLoaded; otherwise loadGraphics would return at once and keep
    // the old image.
    unloadGraphics();
    loadGraphics();
    for (auto& tile : tiles)
      if (tile) tile->updateSource = true;
  } else if (subID >= 0 && static_cast<size_t>(subID) < tiles.size() && tiles[static_cast<size_t>(subID)]) {
    // Only the tile's own graphics are renewed; the padded sheet and sheetMap stay as they are.
    tiles[static_cast<size_t>(subID)]->unloadGraphics();
    tiles[static_cast<size_t>(subID)]->loadGraphics();
  }
  if (Engine::engine) Engine::engine->tileUpdated = true;
}

}  // namespace com::tessary::models::scene
