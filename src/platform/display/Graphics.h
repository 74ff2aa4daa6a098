#pragma once
// A vector drawing command list (fills, strokes, shapes) in its owner's local
// space, and its cached tessellation into triangles. Holds the images and
// gradient ramps its fills sample by reference.

#include <array>
#include <cstdint>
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

  bool empty() const { return items_.empty() && !fillOpen_ && stroke_.points.size() < 2; }
  geom::Rectangle bounds(bool includeStrokes) const;
  bool hasBounds() const;
  // Changes with every command.
  uint64_t version() const { return version_; }

  // The tessellation for the given thinnest stroke (local units), cached per
  // version; strokes thinner than minThickness are drawn minThickness wide.
  const std::vector<Piece>& tessellate(double minThickness) const;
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
  struct Stroke {
    double thickness = 0;
    uint32_t color = 0;
    double alpha = 1;
    Path points;
    bool closed = false;
  };
  struct Item {
    bool isFill = false;
    FillStyle fill;
    std::vector<Path> subpaths;
    Stroke stroke;
  };

  void touch() { ++version_; }
  void closeFill();
  void finishStroke();
  void addShape(const Path& closed);
  void ellipsePoints(double cx, double cy, double rx, double ry, Path& out) const;

  std::vector<Item> items_;
  // The open fill and the strokes drawn while it is open (emitted after it).
  bool fillOpen_ = false;
  FillStyle fill_;
  std::vector<Path> subpaths_;
  Path current_;
  std::vector<Stroke> pendingStrokes_;
  // The open stroke polyline.
  bool lineOn_ = false;
  double lineThickness_ = 0;
  uint32_t lineColor_ = 0;
  double lineAlpha_ = 1;
  Stroke stroke_;
  geom::Point pen_;
  uint64_t version_ = 1;

  mutable std::vector<Piece> cache_;
  mutable uint64_t cacheVersion_ = 0;
  mutable double cacheMin_ = -1;
};

}  // namespace platform::display
