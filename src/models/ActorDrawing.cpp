// The actor's picture: drawing of its animation on and off, its current
// image, filters and blend mode, and drawing its current frame into a
// drawing context at the context's position, scale and opacity.
#include <cmath>

#include "engine/Config.h"
#include "engine/Engine.h"
#include "graphics/BitmapAnimation.h"
#include "models/Actor.h"
#include "models/actor/Animation.h"
#include "platform/display/BitmapData.h"
#include "platform/display/BlendMode.h"
#include "platform/display/Graphics.h"
#include "utils/Utils.h"

namespace com::tessary::models {

using core::Dynamic;
using core::Ref;
using platform::display::BitmapData;

void Actor::enableActorDrawing() {
  drawActor = true;
  if (currAnimation) currAnimation->setVisible(true);
}

void Actor::disableActorDrawing() {
  drawActor = false;
  if (currAnimation) currAnimation->setVisible(false);
}

Ref<BitmapData> Actor::getCurrentImage() const { return currAnimation ? currAnimation->getCurrentImage() : nullptr; }

void Actor::setFilter(core::Array* filters) {
  auto list = core::make<core::Array>();
  if (bitmapFilters) list->items() = bitmapFilters->items();
  if (filters)
    for (const Dynamic& f : filters->items()) list->push(f);
  bitmapFilters = list;
  if (currAnimation) currAnimation->set_filter(bitmapFilters);
}

void Actor::clearFilters() {
  bitmapFilters = nullptr;
  if (currAnimation) currAnimation->set_filter(nullptr);
}

void Actor::setBlendMode(const Dynamic& mode) {
  DisplayObject::setBlendMode(mode.isNull() ? platform::display::BlendMode::Normal : mode.toInt());
}

void Actor::resetBlendMode() { DisplayObject::setBlendMode(platform::display::BlendMode::Normal); }

}  // namespace com::tessary::models
