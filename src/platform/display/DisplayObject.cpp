/*
 * Holds an object's place in the display tree: its scale, rotation and alpha, and the matrix built
 * from them. Scale and rotation setters rebuild the matrix, while setMatrix works the other way
 * and derives them from it. Coordinate conversion multiplies matrices up the parent chain. Bounds
 * are gathered down the tree by one recursive walk, which the size getters and setters build on.
 */
#include "platform/display/DisplayObject.h"

#include <cmath>
#include <numbers>

#include "core/Class.h"
#include "core/ClassBuilder.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Stage.h"

namespace platform::display {

DD_DEFINE_CLASS(DisplayObject, "platform.display.DisplayObject")
void DisplayObject::registerClass() {
  using D = DisplayObject;
  core::ClassBuilder<D>(staticClass())
      .parent<events::EventDispatcher>()
      .computed("name", &D::name, &D::setName)
      .computed("x", &D::x, &D::setX)
      .computed("y", &D::y, &D::setY)
      .computed("scaleX", &D::scaleX, &D::setScaleX)
      .computed("scaleY", &D::scaleY, &D::setScaleY)
      .computed("rotation", &D::rotation, &D::setRotation)
      .computed("alpha", &D::alpha, &D::setAlpha)
      .computed("visible", &D::visible, &D::setVisible)
      .computed("blendMode", &D::blendMode, &D::setBlendMode)
      .computed("width", &D::width, &D::setWidth)
      .computed("height", &D::height, &D::setHeight)
      .computed("mouseEnabled", &D::mouseEnabled, &D::setMouseEnabled)
      .computed("cacheAsBitmap", &D::cacheAsBitmap, &D::setCacheAsBitmap)
      .computed("parent", [](const D& d) { return static_cast<core::Object*>(d.parent()); })
      .computed("stage", [](const D& d) { return static_cast<core::Object*>(d.stage()); });
}

DisplayObject::~DisplayObject() = default;

namespace {
constexpr double kDeg = 180.0 / std::numbers::pi;

// Result lies above -180 and up to 180: 270 becomes -90, and -180 becomes 180. NaN and infinities
// give 0.
double normaliseDegrees(double d) {
  if (!std::isfinite(d)) return 0;
  d = std::fmod(d, 360.0);
  if (d > 180) d -= 360;
  if (d <= -180) d += 360;
  return d;
}
}  // namespace

// Writes only the four linear terms, so the position stays. Skew passed to setMatrix is lost here,
// since scale and rotation cannot express it.
void DisplayObject::rebuildMatrix() {
  double r = rotation_ / kDeg;
  double cs = std::cos(r), sn = std::sin(r);
  if (rotation_ == 0) cs = 1, sn = 0;
  matrix_.a = scaleX_ * cs;
  matrix_.b = scaleX_ * sn;
  matrix_.c = -scaleY_ * sn;
  matrix_.d = scaleY_ * cs;
}

void DisplayObject::setScaleX(double v) {
  scaleX_ = v;
  rebuildMatrix();
}
void DisplayObject::setScaleY(double v) {
  scaleY_ = v;
  rebuildMatrix();
}
void DisplayObject::setRotation(double degrees) {
  rotation_ = normaliseDegrees(degrees);
  rebuildMatrix();
}
void DisplayObject::setAlpha(double a) {
  // NaN fails both comparisons below and would otherwise be stored.
  if (std::isnan(a)) a = 0;
  alpha_ = a < 0 ? 0 : (a > 1 ? 1 : a);
}

void DisplayObject::setMatrix(const geom::Matrix& m) {
  matrix_ = m;
  scaleX_ = std::sqrt(m.a * m.a + m.b * m.b);
  scaleY_ = std::sqrt(m.c * m.c + m.d * m.d);
  // A negative determinant means mirroring, which is put on scaleY_ because the square roots lose
  // the sign. A horizontal flip (a = -1, d = 1) therefore reads as scaleX 1, scaleY -1 and
  // rotation 180, which describes the same matrix.
  if (m.a * m.d - m.b * m.c < 0) scaleY_ = -scaleY_;
  rotation_ = normaliseDegrees(std::atan2(m.b, m.a) * kDeg);
}

geom::Matrix DisplayObject::concatenatedMatrix() const {
  geom::Matrix m = matrix_;
  // The nearest parent is applied first and the root last; the order matters because matrix
  // products do not commute.
  for (const DisplayObject* p = parent_; p; p = p->parent_) m.concat(p->matrix_);
  return m;
}

geom::Point DisplayObject::localToGlobal(const geom::Point& p) const { return concatenatedMatrix().transformPoint(p); }

geom::Point DisplayObject::globalToLocal(const geom::Point& p) const {
  geom::Matrix m = concatenatedMatrix();
  m.invert();
  return m.transformPoint(p);
}

bool DisplayObject::contentBounds(bool, geom::Rectangle&) const { return false; }

// acc holds nothing meaningful until any is true; the first rectangle replaces it, so the default
// origin never stretches the result.
void DisplayObject::accumulateBounds(const geom::Matrix& m, bool strokes, geom::Rectangle& acc, bool& any) const {
  auto addRect = [&](const geom::Rectangle& r) {
    geom::Rectangle t = m.transformBounds(r);
    if (!any) {
      acc = t;
      any = true;
    } else {
      double l = std::min(acc.x, t.x), top = std::min(acc.y, t.y);
      double rr = std::max(acc.right(), t.right()), b = std::max(acc.bottom(), t.bottom());
      acc = {l, top, rr - l, b - top};
    }
  };
  // A scroll rectangle alone decides the bounds, placed at the local origin; own content and
  // children are not visited.
  if (scrollRect_) {
    addRect({0, 0, scrollRect_->width, scrollRect_->height});
    return;
  }
  geom::Rectangle own;
  if (contentBounds(strokes, own)) addRect(own);
  if (kind_ == DisplayKind::Container) {
    auto& self = static_cast<const DisplayObjectContainer&>(*this);
    for (int i = 0, n = self.numChildren(); i < n; ++i) {
      const DisplayObject* c = self.getChildAt(i).get();
      // The child's matrix applies first, then m, which takes this object's space to the target.
      c->accumulateBounds(geom::Matrix::multiply(c->matrix_, m), strokes, acc, any);
    }
  }
}

geom::Rectangle DisplayObject::getBounds(const DisplayObject* target) const {
  geom::Matrix m;
  // Without a target, or with the object itself, m stays the identity and the bounds are local.
  // Otherwise the path goes up to the root and back down into the target's space.
  if (target && target != this) {
    geom::Matrix inv = target->concatenatedMatrix();
    inv.invert();
    m = geom::Matrix::multiply(concatenatedMatrix(), inv);
  }
  geom::Rectangle acc;
  bool any = false;
  accumulateBounds(m, true, acc, any);
  // With no content the result is an empty rectangle at the object's origin in target space.
  if (!any) return {m.tx, m.ty, 0, 0};
  return acc;
}

geom::Rectangle DisplayObject::getRect(const DisplayObject* target) const {
  geom::Matrix m;
  if (target && target != this) {
    geom::Matrix inv = target->concatenatedMatrix();
    inv.invert();
    m = geom::Matrix::multiply(concatenatedMatrix(), inv);
  }
  geom::Rectangle acc;
  bool any = false;
  // Passing false for strokes is the only difference from getBounds.
  accumulateBounds(m, false, acc, any);
  if (!any) return {m.tx, m.ty, 0, 0};
  return acc;
}

geom::Rectangle DisplayObject::boundsInParent() const {
  // Without a parent the object's own transform still applies: a scaled image
  // that is not on the display list has its scaled size.
  if (parent_) return getBounds(parent_);
  geom::Rectangle acc;
  bool any = false;
  accumulateBounds(matrix_, true, acc, any);
  if (!any) return {matrix_.tx, matrix_.ty, 0, 0};
  return acc;
}

double DisplayObject::width() const { return boundsInParent().width; }
double DisplayObject::height() const { return boundsInParent().height; }

void DisplayObject::setWidth(double w) {
  // Measured in local space, without the object's own scale: a base of 50 and a request of 100 set
  // scaleX to 2, whatever it was before. A base of 0 has no usable ratio and is ignored.
  double base = getBounds(this).width;
  if (base == 0) return;
  setScaleX(w / base);
}
void DisplayObject::setHeight(double h) {
  double base = getBounds(this).height;
  if (base == 0) return;
  setScaleY(h / base);
}

std::string DisplayObject::toString() const {
  return "[object " + std::string(getClass().shortName()) + "]";
}

}  // namespace platform::display
