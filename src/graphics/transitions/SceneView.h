#pragma once
// The entering half of a slide, drawn straight into the frame: a white base,
// then the background and the scene display objects it was given (as a
// scene picture draws them), moved by a translation and clipped to the moved
// picture's rectangle. Owns its base; refers to the two display objects.

#include "core/Ref.h"
#include "platform/display/CustomDisplayObject.h"
#include "platform/geom/Matrix.h"
#include "platform/geom/Rectangle.h"

namespace platform::display {
class Shape;
class Sprite;
}  // namespace platform::display

namespace com::tessary::graphics::transitions {

class SceneView : public platform::display::CustomDisplayObject {
 public:
  // width, height: the picture's size, in the view's units.
  SceneView(double width, double height);
  ~SceneView() override;

  // What the picture shows; either may be null.
  void show(core::Ref<platform::display::Shape> background, core::Ref<platform::display::Sprite> scene);
  // The picture's top-left corner, in the view's units.
  void moveTo(double x, double y);
  // Where the picture is drawn, in the view's units: opaque all over.
  const platform::geom::Rectangle& picture() const { return clip_; }

  void render(platform::render::RenderContext& ctx) override;

 private:
  core::Ref<platform::display::Shape> base_;
  core::Ref<platform::display::Shape> background_;
  core::Ref<platform::display::Sprite> scene_;
  platform::geom::Matrix at_;
  platform::geom::Rectangle clip_;
};

}  // namespace com::tessary::graphics::transitions
