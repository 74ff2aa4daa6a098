#pragma once
// A vector drawing command list (fills, strokes, shapes) in its owner's local
// space, and its cached tessellation into triangles. Holds the images and
// gradient ramps its fills sample by reference until it is cleared. Clearing
// keeps the storage of the commands and of the tessellation, so a surface
// redrawn every frame with the same shapes allocates nothing once warm.

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "core/Ref.h"
#include "platform/display/BitmapData.h"
#include "platform/geom/Matrix.h"
#include "platform/geom/Rectangle.h"

namespace platform::display {

enum class GradientType { Linear, Radial };
enum class SpreadMethod { Pad, Reflect, Repeat };

class Graphics {
 public:
  // One tessellated piece: triangles in local space with texture coordinates,
  // drawn with one texture and colour. Stencil pieces fill by even-odd: the
  // triangles go into the stencil, then `cover` is drawn where it is odd.
  struct Vertex {
    float x, y, u, v;
  };
  struct Piece {
    core::Ref<BitmapData> texture;  // null: solid colour
    bool repeat = false;
    bool smooth = false;
    uint32_t color = 0xFFFFFF;  // RGB
    double alpha = 1;
    bool stencil = false;
    std::vector<Vertex> triangles;
    std::array<Vertex, 6> cover{};
  };

  Graphics() = default;

  void clear();
  void lineStyle();
  void lineStyle(double thickness, uint32_t rgb = 0, double alpha = 1);
  void beginFill(uint32_t rgb, double alpha = 1);
  void beginBitmapFill(core::Ref<BitmapData> image, const geom::Matrix* matrix = nullptr, bool repeat = true,
                       bool smooth = false);
  // Radial gradients are drawn as linear ones.
  void beginGradientFill(GradientType type, const std::vector<uint32_t>& colors, const std::vector<double>& alphas,
                         const std::vector<double>& ratios, const geom::Matrix& matrix,
                         SpreadMethod spread = SpreadMethod::Pad);
  void endFill();
  void moveTo(double x, double y);
  void lineTo(double x, double y);
  void drawRect(double x, double y, double w, double h);
  void drawRoundRect(double x, double y, double w, double h, double ew, double eh = -1);
  void drawCircle(double x, double y, double r);
  void drawEllipse(double x, double y, double w, double h);

  bool empty() const { return items_.empty() && !fillOpen_ && strokePoints_.size() < 2; }
  geom::Rectangle bounds(bool includeStrokes) const;
  bool hasBounds() const;
  // Changes with every command.
  uint64_t version() const { return version_; }

  // The tessellation for the given thinnest stroke (local units), cached per
  // version; strokes thinner than minThickness are drawn minThickness wide.
  // Valid until the next command.
  std::span<const Piece> tessellate(double minThickness) const;
  // The thinnest stroke drawn (infinity when there are none).
  double thinnestStroke() const;

 private:
  struct FillStyle {
    int kind = 0;  // 0 solid, 1 bitmap, 2 gradient
    uint32_t color = 0;
    double alpha = 1;
    core::Ref<BitmapData> image;
    geom::Matrix matrix;  // bitmap: image -> local; gradient: gradient box
    bool repeat = true, smooth = false;
  };
  using Path = std::vector<geom::Point>;
  // A run of points [begin, end) in one of the point stores.
  struct Span {
    uint32_t begin = 0, end = 0;
    size_t size() const { return end - begin; }
  };
  struct Stroke {
    double thickness = 0;
    uint32_t color = 0;
    double alpha = 1;
    Span points;
    bool closed = false;
  };
  struct Item {
    bool isFill = false;
    FillStyle fill;
    Span subpaths;  // into subpaths_, each a span of points_
    Stroke stroke;  // its points in points_
  };

  void touch() { ++version_; }
  void closeFill();
  void finishStroke();
  void addShape(const geom::Point* closed, size_t n);
  void ellipsePoints(double cx, double cy, double rx, double ry, Path& out) const;
  // Appends points to a store and returns their span.
  static Span append(std::vector<geom::Point>& store, const geom::Point* p, size_t n);
  void commitSubpath(const geom::Point* p, size_t n);
  // A finished stroke of the given points: pending while a fill is open,
  // else an item of its own.
  void commitStroke(const Stroke& style, const geom::Point* p, size_t n, bool closed);

  // The committed geometry: the points of every path, the subpath lists of
  // the fills, and the items in drawing order.
  std::vector<geom::Point> points_;
  std::vector<Span> subpaths_;
  std::vector<Item> items_;
  // The open fill: its finished subpaths are subpaths_ from openSubpaths_ on
  // (nothing else is committed while it is open), its current path current_.
  bool fillOpen_ = false;
  FillStyle fill_;
  uint32_t openSubpaths_ = 0;
  Path current_;
  // Strokes finished while the fill is open, emitted after it.
  std::vector<Stroke> pendingStrokes_;
  Path pendingPoints_;
  // The open stroke polyline.
  bool lineOn_ = false;
  double lineThickness_ = 0;
  uint32_t lineColor_ = 0;
  double lineAlpha_ = 1;
  Stroke stroke_;
  Path strokePoints_;
  // Scratch of the shape operations.
  Path shape_;
  geom::Point pen_;
  uint64_t version_ = 1;

  // Pieces [0, pieceCount_) are the tessellation; those past it keep their
  // storage for the next one.
  mutable std::vector<Piece> cache_;
  mutable size_t pieceCount_ = 0;
  mutable uint64_t cacheVersion_ = 0;
  mutable double cacheMin_ = -1;
};

}  // namespace platform::display
