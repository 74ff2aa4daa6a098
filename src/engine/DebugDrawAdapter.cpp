/*
 * Passes each physics debug drawing call straight to the sprite's graphics and keeps no drawing
 * state of its own, so line style, fill and pen position carry over between calls there.
 */
#include "engine/DebugDrawAdapter.h"

#include "core/ClassBuilder.h"
#include "platform/display/Sprite.h"

namespace com::tessary {

DD_DEFINE_CLASS(DebugDrawAdapter, "com.tessary.DebugDrawAdapter")

void DebugDrawAdapter::registerClass() {
  core::ClassBuilder<DebugDrawAdapter>(staticClass()).parent<box2D::dynamics::B2DebugDrawTarget>();
}

// The sprite must not be null, since the drawing calls use it without a check.
DebugDrawAdapter::DebugDrawAdapter(core::Ref<platform::display::Sprite> sprite) : sprite_(std::move(sprite)) {}

// Defined here, where Sprite is a complete type; the header only forward-declares it.
DebugDrawAdapter::~DebugDrawAdapter() = default;

void DebugDrawAdapter::clear() { sprite_->graphics().clear(); }

void DebugDrawAdapter::lineStyle(double thickness, int32_t rgb, double alpha) {
  // The cast and mask keep the low 24 bits, so -1 becomes 0xFFFFFF; opacity comes from alpha
  // alone.
  sprite_->graphics().lineStyle(thickness, static_cast<uint32_t>(rgb) & 0xFFFFFFu, alpha);
}

void DebugDrawAdapter::moveTo(double x, double y) { sprite_->graphics().moveTo(x, y); }

void DebugDrawAdapter::lineTo(double x, double y) { sprite_->graphics().lineTo(x, y); }

void DebugDrawAdapter::beginFill(int32_t rgb, double alpha) {
  sprite_->graphics().beginFill(static_cast<uint32_t>(rgb) & 0xFFFFFFu, alpha);
}

void DebugDrawAdapter::endFill() { sprite_->graphics().endFill(); }

void DebugDrawAdapter::drawCircle(double x, double y, double radius) { sprite_->graphics().drawCircle(x, y, radius); }

}  // namespace com::tessary
