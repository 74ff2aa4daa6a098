/*
 * Paints one picture as up to three layers that share a translation and a clip: show sets what is
 * drawn, moveTo sets where, and render reads both.
 */
#include "graphics/transitions/SceneView.h"

#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "platform/render/RenderContext.h"
#include "platform/render/Renderer.h"

namespace com::tessary::graphics::transitions {

SceneView::SceneView(double width, double height) : base_(core::make<platform::display::Shape>()) {
  // A scene picture starts as opaque white.
  base_->graphics().beginFill(0xFFFFFF);
  base_->graphics().drawRect(0, 0, width, height);
  base_->graphics().endFill();
  clip_ = {0, 0, width, height};
}

SceneView::~SceneView() = default;

void SceneView::show(core::Ref<platform::display::Shape> background, core::Ref<platform::display::Sprite> scene) {
  background_ = std::move(background);
  scene_ = std::move(scene);
}

void SceneView::moveTo(double x, double y) {
  // The translation and the clip's corner must stay equal, or the clip would cut into the picture:
  // moved to x = 100, an 800 wide one spans 100 to 900.
  at_.tx = clip_.x = x;
  at_.ty = clip_.y = y;
}

void SceneView::render(platform::render::RenderContext& ctx) {
  platform::render::Renderer& r = ctx.renderer();
  // The base goes first, to fill whatever the other two leave open.
  r.drawInFrame(*base_, at_, &clip_);
  if (background_) r.drawInFrame(*background_, at_, &clip_);
  if (scene_) r.drawInFrame(*scene_, at_, &clip_);
}

}  // namespace com::tessary::graphics::transitions
