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

int segmentsFor(double radius, int lo, int hi) {
  int n = static_cast<int>(std::ceil(2 * kPi * std::max(radius, 0.0) / 4.0));
  return std::clamp(n, lo, hi);
}

// A 256 × 1 ramp per (colours, alphas, ratios); shared by every fill that
// uses the same stops.
core::Ref<BitmapData> gradientRamp(const std::vector<uint32_t>& colors, const std::vector<double>& alphas,
                                   const std::vector<double>& ratios) {
  static std::map<std::string, core::Ref<BitmapData>> cache;
  size_t n = std::min({colors.size(), alphas.size(), ratios.size()});
  std::string key;
  for (size_t i = 0; i < n; ++i)
    key += std::to_string(colors[i] & 0xFFFFFF) + ":" + std::to_string(alphas[i]) + ":" + std::to_string(ratios[i]) + ";";
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  if (cache.size() >= 64) cache.clear();
  auto ramp = BitmapData::create(256, 1, true, 0);
  auto& px = ramp->mutableData();
  for (int i = 0; i < 256 && n > 0; ++i) {
    size_t k = 0;
    while (k + 1 < n && ratios[k + 1] <= i) ++k;
    uint32_t c0 = colors[k], c1 = colors[std::min(k + 1, n - 1)];
    double a0 = std::clamp(alphas[k], 0.0, 1.0), a1 = std::clamp(alphas[std::min(k + 1, n - 1)], 0.0, 1.0);
    double r0 = ratios[k], r1 = ratios[std::min(k + 1, n - 1)];
    double t = (i <= r0 || r1 <= r0) ? 0.0 : std::min(1.0, (i - r0) / (r1 - r0));
    if (k + 1 >= n || i < ratios[0]) t = 0;
    auto lerp = [&](int shift) {
      double v0 = (c0 >> shift) & 255, v1 = (c1 >> shift) & 255;
      return static_cast<uint32_t>(std::lround(v0 + (v1 - v0) * t));
    };
    uint32_t a = static_cast<uint32_t>(std::lround((a0 + (a1 - a0) * t) * 255));
    px[i] = a << 24 | lerp(16) << 16 | lerp(8) << 8 | lerp(0);
  }
  cache.emplace(key, ramp);
  return ramp;
}
}  // namespace

void Graphics::clear() {
  items_.clear();
  fillOpen_ = false;
  fill_ = {};
  subpaths_.clear();
  current_.clear();
  pendingStrokes_.clear();
  lineOn_ = false;
  stroke_ = {};
  pen_ = {};
  touch();
}

void Graphics::finishStroke() {
  if (stroke_.points.size() >= 2) {
    if (fillOpen_) {
      pendingStrokes_.push_back(stroke_);
    } else {
      Item it;
      it.stroke = stroke_;
      items_.push_back(std::move(it));
    }
  }
  stroke_.points.clear();
  stroke_.closed = false;
}

void Graphics::lineStyle() {
  finishStroke();
  lineOn_ = false;
  touch();
}

void Graphics::lineStyle(double thickness, uint32_t rgb, double alpha) {
  finishStroke();
  lineOn_ = !std::isnan(thickness);
  lineThickness_ = std::max(0.0, thickness);
  lineColor_ = rgb & 0xFFFFFF;
  lineAlpha_ = std::isnan(alpha) ? 0 : std::clamp(alpha, 0.0, 1.0);
  touch();
}

void Graphics::closeFill() {
  if (!fillOpen_) return;
  finishStroke();
  if (!current_.empty()) subpaths_.push_back(std::move(current_));
  current_.clear();
  Item it;
  it.isFill = true;
  it.fill = fill_;
  it.subpaths = std::move(subpaths_);
  subpaths_.clear();
  items_.push_back(std::move(it));
  for (auto& s : pendingStrokes_) {
    Item st;
    st.stroke = std::move(s);
    items_.push_back(std::move(st));
  }
  pendingStrokes_.clear();
  fillOpen_ = false;
}

void Graphics::beginFill(uint32_t rgb, double alpha) {
  closeFill();
  fill_ = {};
  fill_.kind = 0;
  fill_.color = rgb & 0xFFFFFF;
  fill_.alpha = std::isnan(alpha) ? 0 : std::clamp(alpha, 0.0, 1.0);
  fillOpen_ = true;
  touch();
}

void Graphics::beginBitmapFill(core::Ref<BitmapData> image, const geom::Matrix* matrix, bool repeat, bool smooth) {
  closeFill();
  fill_ = {};
  fill_.kind = 1;
  fill_.image = std::move(image);
  if (matrix) fill_.matrix = *matrix;
  fill_.repeat = repeat;
  fill_.smooth = smooth;
  fillOpen_ = true;
  touch();
}

void Graphics::beginGradientFill(GradientType, const std::vector<uint32_t>& colors, const std::vector<double>& alphas,
                                 const std::vector<double>& ratios, const geom::Matrix& matrix, SpreadMethod) {
  closeFill();
  fill_ = {};
  if (colors.empty()) {
    fill_.kind = 0;
    fill_.alpha = 0;
  } else {
    fill_.kind = 2;
    fill_.image = gradientRamp(colors, alphas, ratios);
    fill_.matrix = matrix;
  }
  fillOpen_ = true;
  touch();
}

void Graphics::endFill() {
  if (fillOpen_ && current_.size() >= 2 && lineOn_ && !(current_.front() == current_.back())) {
    geom::Point start = current_.front();
    lineTo(start.x, start.y);
  }
  closeFill();
  touch();
}

void Graphics::moveTo(double x, double y) {
  if (fillOpen_) {
    if (!current_.empty()) subpaths_.push_back(std::move(current_));
    current_.clear();
    current_.push_back({x, y});
  }
  finishStroke();
  pen_ = {x, y};
  touch();
}

void Graphics::lineTo(double x, double y) {
  if (fillOpen_) {
    if (current_.empty()) current_.push_back(pen_);
    current_.push_back({x, y});
  }
  if (lineOn_) {
    if (stroke_.points.empty()) {
      stroke_.thickness = lineThickness_;
      stroke_.color = lineColor_;
      stroke_.alpha = lineAlpha_;
      stroke_.points.push_back(pen_);
    }
    stroke_.points.push_back({x, y});
  }
  pen_ = {x, y};
  touch();
}

void Graphics::addShape(const Path& closed) {
  if (closed.size() < 3) return;
  if (fillOpen_) {
    if (current_.size() > 1) subpaths_.push_back(std::move(current_));
    current_.clear();
    subpaths_.push_back(closed);
  }
  if (lineOn_) {
    finishStroke();
    Stroke s{lineThickness_, lineColor_, lineAlpha_, closed, true};
    if (fillOpen_) {
      pendingStrokes_.push_back(std::move(s));
    } else {
      Item it;
      it.stroke = std::move(s);
      items_.push_back(std::move(it));
    }
  }
  pen_ = closed.front();
  touch();
}

void Graphics::drawRect(double x, double y, double w, double h) {
  if (w < 0) x += w, w = -w;
  if (h < 0) y += h, h = -h;
  if (w == 0 || h == 0 || std::isnan(w) || std::isnan(h)) return;
  addShape({{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}});
}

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
  double rx = std::min(std::max(ew, 0.0), w) / 2, ry = std::min(std::max(eh, 0.0), h) / 2;
  if (rx <= 0 || ry <= 0) {
    drawRect(x, y, w, h);
    return;
  }
  int n = std::max(2, segmentsFor(std::max(rx, ry), 8, 64) / 4);
  Path p;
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
  addShape(p);
}

void Graphics::drawCircle(double x, double y, double r) {
  if (!(r > 0)) return;
  Path p;
  ellipsePoints(x, y, r, r, p);
  addShape(p);
}

void Graphics::drawEllipse(double x, double y, double w, double h) {
  if (!(w > 0) || !(h > 0)) return;
  Path p;
  ellipsePoints(x + w / 2, y + h / 2, w / 2, h / 2, p);
  addShape(p);
}

bool Graphics::hasBounds() const {
  if (!items_.empty()) return true;
  return !subpaths_.empty() || !current_.empty() || !stroke_.points.empty() || !pendingStrokes_.empty();
}

geom::Rectangle Graphics::bounds(bool includeStrokes) const {
  double l = std::numeric_limits<double>::infinity(), t = l, r = -l, b = -l;
  auto add = [&](const geom::Point& p, double pad) {
    l = std::min(l, p.x - pad), t = std::min(t, p.y - pad), r = std::max(r, p.x + pad), b = std::max(b, p.y + pad);
  };
  auto addStroke = [&](const Stroke& s) {
    for (auto& p : s.points) add(p, includeStrokes ? s.thickness / 2 : 0);
  };
  for (auto& it : items_) {
    if (it.isFill) {
      for (auto& sp : it.subpaths)
        for (auto& p : sp) add(p, 0);
    } else {
      addStroke(it.stroke);
    }
  }
  for (auto& sp : subpaths_)
    for (auto& p : sp) add(p, 0);
  for (auto& p : current_) add(p, 0);
  for (auto& s : pendingStrokes_) addStroke(s);
  addStroke(stroke_);
  if (l > r) return {};
  return {l, t, r - l, b - t};
}

double Graphics::thinnestStroke() const {
  double m = std::numeric_limits<double>::infinity();
  for (auto& it : items_)
    if (!it.isFill) m = std::min(m, it.stroke.thickness);
  for (auto& s : pendingStrokes_) m = std::min(m, s.thickness);
  if (stroke_.points.size() >= 2) m = std::min(m, stroke_.thickness);
  return m;
}

namespace {

using Vertex = Graphics::Vertex;

bool isConvex(const std::vector<geom::Point>& p) {
  size_t n = p.size();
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

const std::vector<Graphics::Piece>& Graphics::tessellate(double minThickness) const {
  double key = thinnestStroke() >= minThickness ? 0 : minThickness;
  if (cacheVersion_ == version_ && cacheMin_ == key) return cache_;
  cacheVersion_ = version_;
  cacheMin_ = key;
  cache_.clear();

  auto emitFill = [&](const FillStyle& f, const std::vector<Path>& subs) {
    std::vector<Path> paths;
    for (auto& sp : subs) {
      Path p = sp;
      if (p.size() > 1 && p.front() == p.back()) p.pop_back();
      if (p.size() >= 3) paths.push_back(std::move(p));
    }
    if (paths.empty()) return;
    Piece piece;
    piece.color = f.color;
    piece.alpha = f.alpha;
    geom::Matrix inv;
    double du = 1, dv = 1;
    if (f.kind != 0 && f.image) {
      piece.texture = f.image;
      inv = f.matrix;
      inv.invert();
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
      if (f.kind == 2) return {float(p.x), float(p.y), float((q.x + 819.2) / 1638.4), 0.5f};
      return {float(p.x), float(p.y), float(q.x / du), float(q.y / dv)};
    };
    piece.stencil = !(paths.size() == 1 && isConvex(paths[0]));
    double l = paths[0][0].x, t = paths[0][0].y, r = l, b = t;
    for (auto& p : paths) {
      for (size_t i = 1; i + 1 < p.size(); ++i) {
        piece.triangles.push_back(vert(p[0]));
        piece.triangles.push_back(vert(p[i]));
        piece.triangles.push_back(vert(p[i + 1]));
      }
      for (auto& q : p) l = std::min(l, q.x), t = std::min(t, q.y), r = std::max(r, q.x), b = std::max(b, q.y);
    }
    if (piece.stencil) {
      Vertex c0 = vert({l, t}), c1 = vert({r, t}), c2 = vert({r, b}), c3 = vert({l, b});
      piece.cover = {c0, c1, c2, c0, c2, c3};
    }
    cache_.push_back(std::move(piece));
  };

  auto emitStroke = [&](const Stroke& s) {
    if (s.points.size() < 2 || s.alpha <= 0) return;
    double hw = std::max(s.thickness, minThickness) / 2;
    if (hw <= 0) return;
    Piece piece;
    piece.color = s.color;
    piece.alpha = s.alpha;
    auto& out = piece.triangles;
    size_t n = s.points.size();
    size_t segs = s.closed ? n : n - 1;
    for (size_t i = 0; i < segs; ++i) {
      const auto& a = s.points[i];
      const auto& b = s.points[(i + 1) % n];
      double dx = b.x - a.x, dy = b.y - a.y, len = std::sqrt(dx * dx + dy * dy);
      if (len == 0) continue;
      double nx = -dy / len * hw, ny = dx / len * hw;
      Vertex v0{float(a.x + nx), float(a.y + ny), 0, 0}, v1{float(b.x + nx), float(b.y + ny), 0, 0};
      Vertex v2{float(b.x - nx), float(b.y - ny), 0, 0}, v3{float(a.x - nx), float(a.y - ny), 0, 0};
      out.insert(out.end(), {v0, v1, v2, v0, v2, v3});
    }
    // Round joins and caps.
    for (size_t i = 0; i < n; ++i) circleFan(s.points[i].x, s.points[i].y, hw, out);
    for (auto& v : out) v.u = v.v = 0.5f;
    cache_.push_back(std::move(piece));
  };

  for (auto& it : items_) {
    if (it.isFill)
      emitFill(it.fill, it.subpaths);
    else
      emitStroke(it.stroke);
  }
  // An open fill is closed at the end of the list.
  if (fillOpen_) {
    std::vector<Path> subs = subpaths_;
    if (!current_.empty()) subs.push_back(current_);
    emitFill(fill_, subs);
    for (auto& s : pendingStrokes_) emitStroke(s);
  }
  emitStroke(stroke_);
  return cache_;
}

}  // namespace platform::display
