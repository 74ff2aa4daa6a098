/*
 * Gives the background interface a class object of its own and a draw entry for calls by name,
 * which turns loosely typed arguments into a surface and four integers.
 */
#include "models/Background.h"

#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"

namespace com::tessary::models {

namespace {
core::Class backgroundInterface{Background::CLASS_PATH};
}

core::Class& Background::staticClass() noexcept {
  return backgroundInterface;
}

core::Dynamic Background::drawByName(Background& background, core::Args a) {
  platform::display::Graphics* surface = nullptr;
  if (auto* sprite = core::arg(a, 0).as<platform::display::Sprite>()) surface = &sprite->graphics();
  if (auto* shape = core::arg(a, 0).as<platform::display::Shape>()) surface = &shape->graphics();
  if (surface)
    background.draw(*surface, core::arg(a, 1).toInt(), core::arg(a, 2).toInt(), core::arg(a, 3).toInt(),
                    core::arg(a, 4).toInt());
  // draw has no result, so a caller by name gets an empty value whether or not something was
  // drawn.
  return core::Dynamic();
}

void Background::registerClass() {
  backgroundInterface.addToRegistry();
}

}  // namespace com::tessary::models
