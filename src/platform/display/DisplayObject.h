#pragma once
// Base of everything in the display list: the local transform and its
// decomposed properties, alpha, blend mode, filters, colour transform and
// scroll rectangle. Knows its parent and stage by plain pointers (the parent
// owns the child); holds its filters by reference.

#include <optional>
#include <string>
#include <vector>

#include "core/Ref.h"
#include "platform/display/BitmapFilter.h"
#include "platform/events/EventDispatcher.h"
#include "platform/geom/ColorTransform.h"
#include "platform/geom/Matrix.h"
#include "platform/geom/Rectangle.h"

namespace platform::display {

class DisplayObjectContainer;
class Graphics;
class Stage;

// What a display object draws; the renderer switches on it.
enum class DisplayKind : uint8_t { Plain, Container, Shape, Bitmap, Tilemap, Custom };

class DisplayObject : public events::EventDispatcher {
  DD_OBJECT(DisplayObject)
 public:
  DisplayObject() : DisplayObject(DisplayKind::Plain) {}
  ~DisplayObject() override;

  DisplayKind kind() const { return kind_; }

  const std::string& name() const { return name_; }
  void setName(const std::string& n) { name_ = n; }
  DisplayObjectContainer* parent() const { return parent_; }
  Stage* stage() const { return stage_; }

  double x() const { return matrix_.tx; }
  double y() const { return matrix_.ty; }
  void setX(double v) { matrix_.tx = v; }
  void setY(double v) { matrix_.ty = v; }
  double scaleX() const { return scaleX_; }
  double scaleY() const { return scaleY_; }
  void setScaleX(double v);
  void setScaleY(double v);
  // Degrees, normalised to (-180, 180].
  double rotation() const { return rotation_; }
  void setRotation(double degrees);
  double alpha() const { return alpha_; }
  void setAlpha(double a);
  bool visible() const { return visible_; }
  void setVisible(bool v) { visible_ = v; }
  // Render-only: the object lies under something that covers the whole
  // screen opaquely, so a frame's walk of the stage leaves it and its subtree
  // out. Drawing it into an image or into the frame from a render hook
  // ignores the mark; it changes nothing else (visible included).
  bool coveredInFrame() const { return coveredInFrame_; }
  void setCoveredInFrame(bool c) { coveredInFrame_ = c; }
  int blendMode() const { return blendMode_; }
  void setBlendMode(int mode) { blendMode_ = mode; }
  const std::vector<core::Ref<const BitmapFilter>>& filters() const { return filters_; }
  void setFilters(const std::vector<core::Ref<const BitmapFilter>>& f) { filters_ = f; }

  const geom::Matrix& matrix() const { return matrix_; }
  // Stored verbatim (skew allowed); the properties read back decomposed.
  void setMatrix(const geom::Matrix& m);
  const geom::ColorTransform& colorTransform() const { return colorTransform_; }
  void setColorTransform(const geom::ColorTransform& ct) { colorTransform_ = ct; }
  const std::optional<geom::Rectangle>& scrollRect() const { return scrollRect_; }
  void setScrollRect(const std::optional<geom::Rectangle>& r) { scrollRect_ = r; }

  // Stored only: there is no hit testing and no bitmap caching.
  bool mouseEnabled() const { return mouseEnabled_; }
  void setMouseEnabled(bool v) { mouseEnabled_ = v; }
  bool mouseChildren() const { return mouseChildren_; }
  void setMouseChildren(bool v) { mouseChildren_ = v; }
  bool cacheAsBitmap() const { return cacheAsBitmap_; }
  void setCacheAsBitmap(bool v) { cacheAsBitmap_ = v; }

  // Size in the parent's space: getBounds(parent), or the bounds under the
  // object's own transform when it has no parent. The setters change the
  // scale so that size becomes the value (nothing when the content is empty).
  virtual double width() const;
  virtual double height() const;
  virtual void setWidth(double w);
  virtual void setHeight(double h);

  // Product of the local matrices from the top of the tree down to this one.
  geom::Matrix concatenatedMatrix() const;
  geom::Point localToGlobal(const geom::Point& p) const;
  geom::Point globalToLocal(const geom::Point& p) const;
  // Bounds of the content and all descendants in targetSpace (null = own).
  geom::Rectangle getBounds(const DisplayObject* targetSpace) const;
  // The same without strokes.
  geom::Rectangle getRect(const DisplayObject* targetSpace) const;

  std::string toString() const override;

  // Local bounds of this object's own content (not its children); false when
  // it has none.
  virtual bool contentBounds(bool includeStrokes, geom::Rectangle& out) const;
  // The object's own vector drawing (shapes and sprites), else null.
  virtual const Graphics* vectorGraphics() const { return nullptr; }

 protected:
  explicit DisplayObject(DisplayKind kind) : kind_(kind) {}

 private:
  friend class DisplayObjectContainer;
  friend class Stage;
  void rebuildMatrix();
  geom::Rectangle boundsInParent() const;
  // Accumulates the bounds of this subtree mapped by m (own space -> target).
  void accumulateBounds(const geom::Matrix& m, bool strokes, geom::Rectangle& acc, bool& any) const;

  DisplayKind kind_;
  std::string name_;
  DisplayObjectContainer* parent_ = nullptr;
  Stage* stage_ = nullptr;
  geom::Matrix matrix_;
  double scaleX_ = 1, scaleY_ = 1, rotation_ = 0;
  double alpha_ = 1;
  bool visible_ = true;
  bool coveredInFrame_ = false;
  bool mouseEnabled_ = true, mouseChildren_ = true, cacheAsBitmap_ = false;
  int blendMode_ = 10;
  std::vector<core::Ref<const BitmapFilter>> filters_;
  geom::ColorTransform colorTransform_;
  std::optional<geom::Rectangle> scrollRect_;
};

}  // namespace platform::display
