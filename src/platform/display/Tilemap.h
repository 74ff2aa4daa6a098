#pragma once
// A leaf that draws a list of tiles from one tileset, clipped to its
// (width × height) rectangle, in one draw call. Owns its tile list; holds the
// tileset by reference.

#include <climits>
#include <vector>

#include "platform/display/DisplayObject.h"
#include "platform/display/Tile.h"
#include "platform/display/Tileset.h"

namespace platform::display {

class Tilemap : public DisplayObject {
  DD_OBJECT(Tilemap)
 public:
  Tilemap(int width, int height, core::Ref<Tileset> tileset = nullptr, bool smoothing = true)
      : DisplayObject(DisplayKind::Tilemap), clipW_(width), clipH_(height), tileset_(std::move(tileset)),
        smoothing_(smoothing) {}

  int addTile(const Tile& t) {
    tiles_.push_back(t);
    return static_cast<int>(tiles_.size()) - 1;
  }
  // Room for n tiles, so that adding up to n does not grow the list.
  void reserveTiles(size_t n) { tiles_.reserve(n); }
  // index clamped to 0..numTiles().
  int addTileAt(const Tile& t, int index);
  int numTiles() const { return static_cast<int>(tiles_.size()); }
  // Valid until the next structural change.
  Tile& tileAt(int i) { return tiles_.at(static_cast<size_t>(i)); }
  const Tile& tileAt(int i) const { return tiles_.at(static_cast<size_t>(i)); }
  void removeTileAt(int i);
  // Keeps the storage, so refilling allocates nothing.
  void removeTiles(int begin = 0, int end = INT_MAX);
  const std::vector<Tile>& tiles() const { return tiles_; }

  // Width and height are the clip size, not a scale.
  double width() const override { return clipW_; }
  double height() const override { return clipH_; }
  void setWidth(double w) override { clipW_ = w; }
  void setHeight(double h) override { clipH_ = h; }

  const core::Ref<Tileset>& tileset() const { return tileset_; }
  void setTileset(core::Ref<Tileset> t) { tileset_ = std::move(t); }
  bool smoothing() const { return smoothing_; }
  void setSmoothing(bool s) { smoothing_ = s; }
  bool tileAlphaEnabled() const { return tileAlphaEnabled_; }
  void setTileAlphaEnabled(bool e) { tileAlphaEnabled_ = e; }

  bool contentBounds(bool includeStrokes, geom::Rectangle& out) const override;

 private:
  double clipW_, clipH_;
  core::Ref<Tileset> tileset_;
  bool smoothing_;
  bool tileAlphaEnabled_ = true;
  std::vector<Tile> tiles_;
};

}  // namespace platform::display
