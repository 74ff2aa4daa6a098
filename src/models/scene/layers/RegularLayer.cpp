/*
 * Builds a scene layer as a display sprite and makes its class known to the runtime by name. The
 * registration lets code that knows only the class name construct a layer, reach its fields and
 * call its position step. Construction splits its data: identity and scroll factors stay in
 * fields, while opacity and blend mode go to the inherited sprite.
 */
#include "models/scene/layers/RegularLayer.h"

#include "core/ClassBuilder.h"
#include "platform/display/BlendMode.h"
#include "utils/motion/TweenFloat.h"

namespace com::tessary::models::scene::layers {

DD_DEFINE_CLASS(RegularLayer, "com.tessary.models.scene.layers.RegularLayer")

void RegularLayer::registerClass() {
  core::ClassBuilder<RegularLayer>(staticClass())
      .parent<platform::display::Sprite>()
      .constructor([](core::Args a) {
        // Arguments are taken by position in the constructor's own order. A null name becomes an
        // empty string, because the C++ constructor needs a real string.
        return core::Ref<core::Object>(core::make<RegularLayer>(
            core::arg(a, 0).toInt(), (core::arg(a, 1).isNull() ? std::string() : core::arg(a, 1).toString()),
            core::arg(a, 2).toInt(), core::arg(a, 3).toFloat(), core::arg(a, 4).toFloat(),
            core::arg(a, 5).toFloat(), blendModeOf(core::arg(a, 6))));
      })
      .field("ID", &RegularLayer::ID)
      .field("layerName", &RegularLayer::layerName)
      .field("order", &RegularLayer::order)
      .field("scrollFactorX", &RegularLayer::scrollFactorX)
      .field("scrollFactorY", &RegularLayer::scrollFactorY)
      .field("opacity", &RegularLayer::opacity)
      .field("alphaTween", &RegularLayer::alphaTween)
      .method("updatePosition", &RegularLayer::updatePosition);
}

RegularLayer::RegularLayer(int32_t ID, std::string layerName, int32_t order, double scrollFactorX,
                           double scrollFactorY, double opacity, int blendMode)
    : ID(ID),
      layerName(std::move(layerName)),
      order(order),
      scrollFactorX(scrollFactorX),
      scrollFactorY(scrollFactorY) {
  // Passed to the sprite, so a later change of the opacity field does not alter what is drawn.
  setAlpha(opacity);
  setBlendMode(blendMode);
}

RegularLayer::~RegularLayer() = default;

int RegularLayer::blendModeOf(const core::Dynamic& mode) {
  return mode.isNull() ? platform::display::BlendMode::Normal : mode.toInt();
}

// An override point: the casts to void only mark the arguments as deliberately unused here.
void RegularLayer::updatePosition(double x, double y, double elapsed) {
  (void)x;
  (void)y;
  (void)elapsed;
}

}  // namespace com::tessary::models::scene::layers
