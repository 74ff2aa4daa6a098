/*
 * Records vector drawing calls and turns them into triangles on demand. Outline points collect in
 * current_ and line points in strokePoints_; finished work goes to items_ in paint order, with its
 * points in the shared store points_. Strokes made while a fill is open wait in pendingStrokes_,
 * so that closeFill can place them after the fill and they paint on top of it. tessellate builds
 * pieces from all of this, including drawing still in progress, and keeps them until version_ or
 * the effective minimum thickness changes. The drawing calls therefore finish with touch().
 */
#include "platform/display/Graphics.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <numbers>
#include <string>

namespace platform::display {

namespace {
constexpr double kPi = std::numbers::pi;

// Aims at one segment per 4 units of circumference, within lo..hi. Radius 10 gives 62.8 / 4,
// rounded up to 16; with limits 8 and 64, radius 50 would need 79 and gets 64.
int segmentsFor(double radius, int lo, int hi) {
  int n = static_cast<int>(std::ceil(2 * kPi * std::max(radius, 0.0) / 4.0));
  return std::clamp(n, lo, hi);
}

// A 256 × 1 ramp per (colours, alphas, ratios); shared by every fill that
// uses the same stops.
core::Ref<BitmapData> gradientRamp(const std::vector<uint32_t>& colors, const std::vector<double>& alphas,
                                   const std::vector<double>& ratios) {
  static std::map<std::string, core::Ref<BitmapData>> cache;
  // Stops beyond the shortest of the three lists are ignored.
  size_t n = std::min({colors.size(), alphas.size(), ratios.size()});
  std::string key;
  for (size_t i = 0; i < n; ++i)
    key += std::to_string(colors[i] & 0xFFFFFF) + ":" + std::to_string(alphas[i]) + ":" + std::to_string(ratios[i]) + ";";
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  // Bounds the cache. Fills that still use a dropped ramp hold their own reference to it.
  if (cache.size() >= 64) cache.clear();
  auto ramp = BitmapData::create(256, 1, true, 0);
  auto& px = ramp->mutableData();
  for (int i = 0; i < 256 && n > 0; ++i) {
    // k becomes the last stop at or before i, so ratios share the 0..255 scale of the ramp's
    // pixels. Two stops with the same ratio give a hard edge, because k steps past the first of
    // them.
    size_t k = 0;
    while (k + 1 < n && ratios[k + 1] <= i) ++k;
    uint32_t c0 = colors[k], c1 = colors[std::min(k + 1, n - 1)];
    double a0 = std::clamp(alphas[k], 0.0, 1.0), a1 = std::clamp(alphas[std::min(k + 1, n - 1)], 0.0, 1.0);
    double r0 = ratios[k], r1 = ratios[std::min(k + 1, n - 1)];
    // With ratios 0 and 255, pixel 51 gets t = 0.2, so a channel going from 0 to 255 becomes 51
    // there. The r1 <= r0 test also keeps the division away from zero.
    double t = (i <= r0 || r1 <= r0) ? 0.0 : std::min(1.0, (i - r0) / (r1 - r0));
    // Before the first stop and after the last one the ramp holds that stop's colour.
    if (k + 1 >= n || i < ratios[0]) t = 0;
    auto lerp = [&](int shift) {
      double v0 = (c0 >> shift) & 255, v1 = (c1 >> shift) & 255;
      return static_cast<uint32_t>(std::lround(v0 + (v1 - v0) * t));
    };
    uint32_t a = static_cast<uint32_t>(std::lround((a0 + (a1 - a0) * t) * 255));
    // Packed as alpha, red, green, blue from the top byte; the colours are not multiplied by
    // alpha.
    px[i] = a << 24 | lerp(16) << 16 | lerp(8) << 8 | lerp(0);
  }
  cache.emplace(key, ramp);
  return ramp;
}
}  // namespace

// Turns the line style off and resets the pen as well, so a new drawing has to call lineStyle
// again to get strokes.
void Graphics::clear() {
  // Every store keeps its capacity for the next drawing.
  items_.clear();
  points_.clear();
  subpaths_.clear();
  fillOpen_ = false;
  fill_ = {};
  openSubpaths_ = 0;
  current_.clear();
  pendingStrokes_.clear();
  pendingPoints_.clear();
  lineOn_ = false;
  stroke_ = {};
  strokePoints_.clear();
  pen_ = {};
  // The tessellation of what was drawn lets go of its images: a cleared
  // surface is not drawn, so it would not be tessellated again to drop them.
  for (size_t i = 0; i < pieceCount_; ++i) cache_[i].texture = nullptr;
  pieceCount_ = 0;
  touch();
}

// Returns the range as indexes, begin inclusive and end exclusive, which stay valid when the store
// grows and moves. p must not point into store itself, since the insert may reallocate it.
Graphics::Span Graphics::append(std::vector<geom::Point>& store, const geom::Point* p, size_t n) {
  Span s{static_cast<uint32_t>(store.size()), 0};
  store.insert(store.end(), p, p + n);
  s.end = static_cast<uint32_t>(store.size());
  return s;
}

void Graphics::commitSubpath(const geom::Point* p, size_t n) { subpaths_.push_back(append(points_, p, n)); }

// Which store the points go to depends on fillOpen_, and the resulting span is meaningful only
// with that store: pendingPoints_ for waiting strokes, points_ for items.
void Graphics::commitStroke(const Stroke& style, const geom::Point* p, size_t n, bool closed) {
  Stroke s = style;
  s.closed = closed;
  if (fillOpen_) {
    s.points = append(pendingPoints_, p, n);
    pendingStrokes_.push_back(s);
  } else {
    s.points = append(points_, p, n);
    Item it;
    it.stroke = s;
    items_.push_back(std::move(it));
  }
}

// Ends the current line; the next lineTo starts a new one with whatever style is set by then.
// Fewer than two points make no stroke.
void Graphics::finishStroke() {
  if (strokePoints_.size() >= 2) commitStroke(stroke_, strokePoints_.data(), strokePoints_.size(), stroke_.closed);
  strokePoints_.clear();
  stroke_.closed = false;
}

void Graphics::lineStyle() {
  finishStroke();
  lineOn_ = false;
  touch();
}

void Graphics::lineStyle(double thickness, uint32_t rgb, double alpha) {
  // Ends the line first, so segments already drawn keep their old style.
  finishStroke();
  // A NaN thickness switches lines off. Zero leaves them on, and tessellate widens them to its
  // minimum thickness.
  lineOn_ = !std::isnan(thickness);
  lineThickness_ = std::max(0.0, thickness);
  lineColor_ = rgb & 0xFFFFFF;
  lineAlpha_ = std::isnan(alpha) ? 0 : std::clamp(alpha, 0.0, 1.0);
  touch();
}

void Graphics::closeFill() {
  if (!fillOpen_) return;
  // Must come while fillOpen_ is still set: the last line then joins the pending strokes and lands
  // after the fill instead of before it.
  finishStroke();
  if (!current_.empty()) commitSubpath(current_.data(), current_.size());
  current_.clear();
  Item it;
  it.isFill = true;
  it.fill = fill_;
  // The fill owns the subpaths added since it was opened, from openSubpaths_ up to the present
  // end.
  it.subpaths = {openSubpaths_, static_cast<uint32_t>(subpaths_.size())};
  items_.push_back(std::move(it));
  for (const Stroke& pending : pendingStrokes_) {
    Item st;
    st.stroke = pending;
    // The waiting points move into points_, and the span is rewritten to match, because
    // pendingPoints_ is emptied below.
    st.stroke.points = append(points_, pendingPoints_.data() + pending.points.begin, pending.points.size());
    items_.push_back(std::move(st));
  }
  pendingStrokes_.clear();
  pendingPoints_.clear();
  fillOpen_ = false;
}

// A fill that is still open is closed first, but without the closing line that endFill adds to an
// outline.
void Graphics::beginFill(uint32_t rgb, double alpha) {
  closeFill();
  fill_ = {};
  // Kind 0 is a plain colour, 1 a bitmap and 2 a gradient ramp; tessellate chooses texture
  // coordinates by it.
  fill_.kind = 0;
  fill_.color = rgb & 0xFFFFFF;
  fill_.alpha = std::isnan(alpha) ? 0 : std::clamp(alpha, 0.0, 1.0);
  fillOpen_ = true;
  openSubpaths_ = static_cast<uint32_t>(subpaths_.size());
  touch();
}

void Graphics::beginBitmapFill(core::Ref<BitmapData> image, const geom::Matrix* matrix, bool repeat, bool smooth) {
  closeFill();
  fill_ = {};
  fill_.kind = 1;
  fill_.image = std::move(image);
  // The matrix takes image pixels to drawing space; tessellate inverts it to find the pixel for
  // each vertex.
  if (matrix) fill_.matrix = *matrix;
  fill_.repeat = repeat;
  fill_.smooth = smooth;
  fillOpen_ = true;
  openSubpaths_ = static_cast<uint32_t>(subpaths_.size());
  touch();
}

void Graphics::beginGradientFill(GradientType, const std::vector<uint32_t>& colors, const std::vector<double>& alphas,
                                 const std::vector<double>& ratios, const geom::Matrix& matrix, SpreadMethod) {
  closeFill();
  fill_ = {};
  if (colors.empty()) {
    // Without colours the fill is invisible but still open, so the calls up to endFill behave as
    // in any other fill.
    fill_.kind = 0;
    fill_.alpha = 0;
  } else {
    fill_.kind = 2;
    fill_.image = gradientRamp(colors, alphas, ratios);
    fill_.matrix = matrix;
  }
  fillOpen_ = true;
  openSubpaths_ = static_cast<uint32_t>(subpaths_.size());
  touch();
}

void Graphics::endFill() {
  // The fill closes by itself, the outline does not. After moveTo(0, 0), lineTo(10, 0), lineTo(10,
  // 10), this draws the missing edge back to (0, 0) when a line style is on.
  if (fillOpen_ && current_.size() >= 2 && lineOn_ && !(current_.front() == current_.back())) {
    geom::Point start = current_.front();
    lineTo(start.x, start.y);
  }
  closeFill();
  touch();
}

void Graphics::moveTo(double x, double y) {
  // Within a fill this begins another subpath of the same fill, so one fill may have several
  // contours.
  if (fillOpen_) {
    if (!current_.empty()) commitSubpath(current_.data(), current_.size());
    current_.clear();
    current_.push_back({x, y});
  }
  finishStroke();
  pen_ = {x, y};
  touch();
}

void Graphics::lineTo(double x, double y) {
  if (fillOpen_) {
    // Without a moveTo since the last contour, the path starts at the pen position.
    if (current_.empty()) current_.push_back(pen_);
    current_.push_back({x, y});
  }
  if (lineOn_) {
    // The style is copied when a line starts, together with its starting point.
    if (strokePoints_.empty()) {
      stroke_.thickness = lineThickness_;
      stroke_.color = lineColor_;
      stroke_.alpha = lineAlpha_;
      strokePoints_.push_back(pen_);
    }
    strokePoints_.push_back({x, y});
  }
  pen_ = {x, y};
  touch();
}

// Adds a complete outline whose first point is not repeated at the end; the closed flag of the
// stroke supplies the last edge. The pen is left on the first point.
void Graphics::addShape(const geom::Point* closed, size_t n) {
  if (n < 3) return;
  if (fillOpen_) {
    // A single point left by moveTo is dropped, not committed, since the shape does not continue
    // from it.
    if (current_.size() > 1) commitSubpath(current_.data(), current_.size());
    current_.clear();
    commitSubpath(closed, n);
  }
  if (lineOn_) {
    // Commits the line drawn so far, so that it stays below the shape's outline.
    finishStroke();
    Stroke style{lineThickness_, lineColor_, lineAlpha_, {}, true};
    commitStroke(style, closed, n, true);
  }
  pen_ = closed[0];
  touch();
}

void Graphics::drawRect(double x, double y, double w, double h) {
  // A negative size is turned round: x = 10, w = -4 becomes x = 6, w = 4. x has to be moved before
  // w changes sign.
  if (w < 0) x += w, w = -w;
  if (h < 0) y += h, h = -h;
  if (w == 0 || h == 0 || std::isnan(w) || std::isnan(h)) return;
  const geom::Point corners[4] = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
  addShape(corners, 4);
}

// Appends to out without clearing it, and leaves out the end point that would equal the first.
void Graphics::ellipsePoints(double cx, double cy, double rx, double ry, Path& out) const {
  int n = segmentsFor(std::max(rx, ry), 8, 64);
  for (int i = 0; i < n; ++i) {
    double t = 2 * kPi * i / n;
    out.push_back({cx + rx * std::cos(t), cy + ry * std::sin(t)});
  }
}

void Graphics::drawRoundRect(double x, double y, double w, double h, double ew, double eh) {
  if (eh < 0) eh = ew;
  if (w < 0) x += w, w = -w;
  if (h < 0) y += h, h = -h;
  if (w == 0 || h == 0) return;
  // ew and eh are full corner diameters, limited to the rectangle: with w = 100, ew = 20 gives a
  // radius of 10 and ew = 300 gives 50. A negative eh takes the value of ew.
  double rx = std::min(std::max(ew, 0.0), w) / 2, ry = std::min(std::max(eh, 0.0), h) / 2;
  if (rx <= 0 || ry <= 0) {
    drawRect(x, y, w, h);
    return;
  }
  // Segments per corner: radius 10 gives 16 / 4 = 4, so 5 points a corner and 20 in all. The
  // straight sides arise between one corner's last point and the next one's first.
  int n = std::max(2, segmentsFor(std::max(rx, ry), 8, 64) / 4);
  Path& p = shape_;
  p.clear();
  // Corners clockwise from the top-right, each a quarter ellipse.
  const double cx[4] = {x + w - rx, x + w - rx, x + rx, x + rx};
  const double cy[4] = {y + ry, y + h - ry, y + h - ry, y + ry};
  for (int c = 0; c < 4; ++c) {
    double a0 = -kPi / 2 + c * kPi / 2;
    for (int i = 0; i <= n; ++i) {
      double t = a0 + (kPi / 2) * i / n;
      p.push_back({cx[c] + rx * std::cos(t), cy[c] + ry * std::sin(t)});
    }
  }
  addShape(p.data(), p.size());
}

void Graphics::drawCircle(double x, double y, double r) {
  // Written as a negated test so that NaN is refused along with zero and negative radii.
  if (!(r > 0)) return;
  shape_.clear();
  ellipsePoints(x, y, r, r, shape_);
  addShape(shape_.data(), shape_.size());
}

void Graphics::drawEllipse(double x, double y, double w, double h) {
  if (!(w > 0) || !(h > 0)) return;
  shape_.clear();
  ellipsePoints(x + w / 2, y + h / 2, w / 2, h / 2, shape_);
  addShape(shape_.data(), shape_.size());
}

bool Graphics::hasBounds() const {
  if (!items_.empty()) return true;
  return !subpaths_.empty() || !current_.empty() || !strokePoints_.empty() || !pendingStrokes_.empty();
}

// Counts finished items and drawing in progress alike. A line from (0, 0) to (10, 0) with
// thickness 4 gives x -2, y -2, width 14, height 4; without strokes its points still count,
// unpadded. The widening to a minimum thickness in tessellate is not included.
geom::Rectangle Graphics::bounds(bool includeStrokes) const {
  double l = std::numeric_limits<double>::infinity(), t = l, r = -l, b = -l;
  auto add = [&](const geom::Point& p, double pad) {
    l = std::min(l, p.x - pad), t = std::min(t, p.y - pad), r = std::max(r, p.x + pad), b = std::max(b, p.y + pad);
  };
  auto addSpan = [&](const Path& store, Span s, double pad) {
    for (uint32_t i = s.begin; i < s.end; ++i) add(store[i], pad);
  };
  auto pad = [&](const Stroke& s) { return includeStrokes ? s.thickness / 2 : 0; };
  for (const Item& it : items_) {
    if (it.isFill) {
      for (uint32_t k = it.subpaths.begin; k < it.subpaths.end; ++k) addSpan(points_, subpaths_[k], 0);
    } else {
      addSpan(points_, it.stroke.points, pad(it.stroke));
    }
  }
  if (fillOpen_)
    for (size_t k = openSubpaths_; k < subpaths_.size(); ++k) addSpan(points_, subpaths_[k], 0);
  for (const auto& p : current_) add(p, 0);
  for (const Stroke& s : pendingStrokes_) addSpan(pendingPoints_, s.points, pad(s));
  for (const auto& p : strokePoints_) add(p, pad(stroke_));
  // l is still infinite when no point was added, which gives an empty rectangle.
  if (l > r) return {};
  return {l, t, r - l, b - t};
}

// Infinity when there are no strokes, so tessellate can reuse a drawing of fills at whatever
// minimum thickness is asked.
double Graphics::thinnestStroke() const {
  double m = std::numeric_limits<double>::infinity();
  for (const Item& it : items_)
    if (!it.isFill) m = std::min(m, it.stroke.thickness);
  for (const Stroke& s : pendingStrokes_) m = std::min(m, s.thickness);
  if (strokePoints_.size() >= 2) m = std::min(m, stroke_.thickness);
  return m;
}

namespace {

using Vertex = Graphics::Vertex;

// All turns must go the same way and add up to one full circle. A five-pointed star drawn in one
// line passes the first test but turns twice, so the sum rejects it. Points on a straight edge are
// allowed.
bool isConvex(const geom::Point* p, size_t n) {
  if (n < 3) return false;
  int sign = 0;
  double turn = 0;
  for (size_t i = 0; i < n; ++i) {
    const auto &a = p[i], &b = p[(i + 1) % n], &c = p[(i + 2) % n];
    double cross = (b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x);
    if (cross != 0) {
      int s = cross > 0 ? 1 : -1;
      if (sign == 0) sign = s;
      if (s != sign) return false;
    }
    double a1 = std::atan2(b.y - a.y, b.x - a.x), a2 = std::atan2(c.y - b.y, c.x - b.x);
    // The difference is brought into -180..180 degrees: from 170 to -170 is a turn of 20, not
    // -340.
    double d = a2 - a1;
    while (d > kPi) d -= 2 * kPi;
    while (d < -kPi) d += 2 * kPi;
    turn += d;
  }
  // A simple convex polygon turns exactly once.
  return std::abs(std::abs(turn) - 2 * kPi) < 1e-3;
}

void circleFan(double cx, double cy, double r, std::vector<Vertex>& out) {
  int n = segmentsFor(r, 8, 32);
  for (int i = 0; i < n; ++i) {
    double t0 = 2 * kPi * i / n, t1 = 2 * kPi * (i + 1) / n;
    out.push_back({float(cx), float(cy), 0, 0});
    out.push_back({float(cx + r * std::cos(t0)), float(cy + r * std::sin(t0)), 0, 0});
    out.push_back({float(cx + r * std::cos(t1)), float(cy + r * std::sin(t1)), 0, 0});
  }
}

}  // namespace

// The result views cache_, so a later call that rebuilds overwrites it.
std::span<const Graphics::Piece> Graphics::tessellate(double minThickness) const {
  // If no stroke is thinner than the minimum, the minimum has no effect and the key is 0. With a
  // thinnest stroke of 2, minimums 0.5 and 1 share one result, while 3 needs its own.
  double key = thinnestStroke() >= minThickness ? 0 : minThickness;
  if (cacheVersion_ == version_ && cacheMin_ == key) return {cache_.data(), pieceCount_};
  cacheVersion_ = version_;
  cacheMin_ = key;
  const size_t before = pieceCount_;
  pieceCount_ = 0;
  // The next piece, reusing the storage of an earlier tessellation.
  auto nextPiece = [this]() -> Piece& {
    // Growing cache_ may move the pieces, so a Piece reference holds only until the next call;
    // each emit helper asks for one piece at most.
    if (pieceCount_ == cache_.size()) cache_.emplace_back();
    Piece& p = cache_[pieceCount_++];
    p.texture = nullptr;
    p.repeat = false;
    p.smooth = false;
    p.color = 0xFFFFFF;
    p.alpha = 1;
    p.stencil = false;
    p.triangles.clear();
    p.cover = {};
    return p;
  };

  // forEach(fn) calls fn(points, n) for each subpath of the fill; a closing
  // point equal to the first is left out, paths under 3 points are skipped.
  auto emitFill = [&](const FillStyle& f, auto&& forEach) {
    // The subpaths are walked up to three times: here to count them and find their box, then to
    // test a lone one for convexity, and last to write triangles.
    size_t usable = 0;
    double l = std::numeric_limits<double>::infinity(), t = l, r = -l, b = -l;
    forEach([&](const geom::Point* p, size_t n) {
      if (n > 1 && p[0] == p[n - 1]) --n;
      if (n < 3) return;
      ++usable;
      for (size_t i = 0; i < n; ++i)
        l = std::min(l, p[i].x), t = std::min(t, p[i].y), r = std::max(r, p[i].x), b = std::max(b, p[i].y);
    });
    if (usable == 0) return;
    Piece& piece = nextPiece();
    piece.color = f.color;
    piece.alpha = f.alpha;
    geom::Matrix inv;
    double du = 1, dv = 1;
    if (f.kind != 0 && f.image) {
      piece.texture = f.image;
      inv = f.matrix;
      inv.invert();
      // Textured pieces take their colour and transparency from the image, so the tint is set to
      // neutral.
      piece.alpha = 1;
      piece.color = 0xFFFFFF;
      if (f.kind == 1) {
        piece.repeat = f.repeat;
        piece.smooth = f.smooth;
        du = std::max(1, f.image->width());
        dv = std::max(1, f.image->height());
      } else {
        piece.smooth = true;
      }
    }
    auto vert = [&](const geom::Point& p) -> Vertex {
      if (!piece.texture) return {float(p.x), float(p.y), 0.5f, 0.5f};
      geom::Point q = inv.transformPoint(p);
      // The gradient runs along x in its own space: -819.2 maps to u = 0, 0 to 0.5 and 819.2 to 1.
      // The ramp has a single row, hence the fixed v.
      if (f.kind == 2) return {float(p.x), float(p.y), float((q.x + 819.2) / 1638.4), 0.5f};
      return {float(p.x), float(p.y), float(q.x / du), float(q.y / dv)};
    };
    bool convexSingle = false;
    if (usable == 1)
      forEach([&](const geom::Point* p, size_t n) {
        if (n > 1 && p[0] == p[n - 1]) --n;
        if (n >= 3) convexSingle = isConvex(p, n);
      });
    piece.stencil = !convexSingle;
    forEach([&](const geom::Point* p, size_t n) {
      if (n > 1 && p[0] == p[n - 1]) --n;
      if (n < 3) return;
      // A fan from the first point, n - 2 triangles for n points. It matches the outline exactly
      // only for a convex contour; otherwise triangles may overlap or reach outside, which is what
      // the stencil flag marks.
      for (size_t i = 1; i + 1 < n; ++i) {
        piece.triangles.push_back(vert(p[0]));
        piece.triangles.push_back(vert(p[i]));
        piece.triangles.push_back(vert(p[i + 1]));
      }
    });
    if (piece.stencil) {
      Vertex c0 = vert({l, t}), c1 = vert({r, t}), c2 = vert({r, b}), c3 = vert({l, b});
      // Two triangles over the bounding box of all usable subpaths, with the same texture mapping
      // as the fans.
      piece.cover = {c0, c1, c2, c0, c2, c3};
    }
  };

  auto emitStroke = [&](const Stroke& s, const Path& store) {
    const size_t n = s.points.size();
    if (n < 2 || s.alpha <= 0) return;
    // Thin strokes are widened: thickness 0.2 with a minimum of 1 gives a half width of 0.5.
    double hw = std::max(s.thickness, minThickness) / 2;
    if (hw <= 0) return;
    const geom::Point* pts = store.data() + s.points.begin;
    Piece& piece = nextPiece();
    piece.color = s.color;
    piece.alpha = s.alpha;
    auto& out = piece.triangles;
    // A closed stroke has one more segment, from the last point back to the first through the
    // modulo below.
    size_t segs = s.closed ? n : n - 1;
    for (size_t i = 0; i < segs; ++i) {
      const auto& a = pts[i];
      const auto& b = pts[(i + 1) % n];
      double dx = b.x - a.x, dy = b.y - a.y, len = std::sqrt(dx * dx + dy * dy);
      // A zero length would divide by zero below. The point still gets its circle, so a line to
      // the same place shows as a dot.
      if (len == 0) continue;
      // The segment's normal scaled to the half width: from (0, 0) to (10, 0) with hw = 2 it is
      // (0, 2), and the quad spans y -2 to 2.
      double nx = -dy / len * hw, ny = dx / len * hw;
      Vertex v0{float(a.x + nx), float(a.y + ny), 0, 0}, v1{float(b.x + nx), float(b.y + ny), 0, 0};
      Vertex v2{float(b.x - nx), float(b.y - ny), 0, 0}, v3{float(a.x - nx), float(a.y - ny), 0, 0};
      out.insert(out.end(), {v0, v1, v2, v0, v2, v3});
    }
    // Round joins and caps.
    for (size_t i = 0; i < n; ++i) circleFan(pts[i].x, pts[i].y, hw, out);
    for (auto& v : out) v.u = v.v = 0.5f;
  };

  // Wraps a range of subpath indexes as the forEach that emitFill expects.
  auto spans = [this](uint32_t from, uint32_t to) {
    return [this, from, to](auto&& fn) {
      for (uint32_t k = from; k < to; ++k) fn(points_.data() + subpaths_[k].begin, subpaths_[k].size());
    };
  };
  for (const Item& it : items_) {
    if (it.isFill)
      emitFill(it.fill, spans(it.subpaths.begin, it.subpaths.end));
    else
      emitStroke(it.stroke, points_);
  }
  // An open fill is closed at the end of the list.
  if (fillOpen_) {
    // Adds the unfinished contour as a last subpath without committing it, so drawing can go on
    // after this call.
    auto open = [&](auto&& fn) {
      spans(openSubpaths_, static_cast<uint32_t>(subpaths_.size()))(fn);
      if (!current_.empty()) fn(current_.data(), current_.size());
    };
    emitFill(fill_, open);
    for (const Stroke& s : pendingStrokes_) emitStroke(s, pendingPoints_);
  }
  // The line in progress comes last, as it would once finished. With fewer than two points
  // emitStroke adds nothing.
  Stroke open = stroke_;
  open.points = {0, static_cast<uint32_t>(strokePoints_.size())};
  emitStroke(open, strokePoints_);
  // Pieces past the count keep only their storage, not an earlier drawing's images.
  for (size_t i = pieceCount_; i < before; ++i) cache_[i].texture = nullptr;
  return {cache_.data(), pieceCount_};
}

}  // namespace platform::display
