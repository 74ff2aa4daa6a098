/*
 * Builds a mask from a bitmap, whose width and height become the mask's box. Each collision test
 * first writes this mask's corner to the shared scratch point, then writes the other side to the
 * shared rectangle or second point. That scratch belongs to the utilities and is overwritten by
 * the next test, so a caller has to read it straight away.
 */
#include "models/collision/Pixelmask.h"

#include "core/ClassBuilder.h"
#include "models/collision/SharedScratchByName.h"
#include "core/ThrownString.h"
#include "models/Actor.h"
#include "platform/display/BitmapData.h"
#include "utils/Utils.h"

namespace com::tessary::models::collision {

DD_DEFINE_CLASS(Pixelmask, "com.tessary.models.collision.Pixelmask")

Pixelmask::Pixelmask(const core::Dynamic& source, int32_t x, int32_t y) {
  _data = source.asRef<platform::display::BitmapData>();
  // A null source and an object of another class both leave _data null, so this must come before
  // the size is read from it.
  if (!_data) throw core::ThrownString("Invalid Pixelmask source image.");
  setClass(PIXELMASK);
  threshold = 1;
  _width = _data->width();
  _height = _data->height();
  _x = x;
  _y = y;
  setEntry(MASK, Test::Mask);
  setEntry(PIXELMASK, Test::PixelPixelmask);
  setEntry(HITBOX, Test::Hitbox);
}

Pixelmask::~Pixelmask() = default;

platform::display::BitmapData* Pixelmask::set_data(platform::display::BitmapData* data) {
  // Null keeps the current bitmap and size; the result is the bitmap in use either way.
  if (!data) return _data.get();
  _data = core::Ref<platform::display::BitmapData>(data);
  _width = data->width();
  // The size is copied, not looked up later, so it has to be set again with each bitmap, and
  // before update() runs.
  _height = data->height();
  update();
  return _data.get();
}

void Pixelmask::markCorner() const {
  // With the parent's colX at 100 and _x at 5 the point gets x = 105. Without a parent the point
  // keeps its old values.
  if (parent && utils::Utils::point) utils::Utils::point->setTo(parent->colX + _x, parent->colY + _y);
}

bool Pixelmask::collideMask(Mask& other) {
  markCorner();
  // The rectangle is the other actor's whole cached box; the other mask's own offset and size play
  // no part.
  if (const Actor* o = other.parent) utils::Utils::rect = {o->colX, o->colY, o->cacheWidth, o->cacheHeight};
  return false;
}

bool Pixelmask::collideHitbox(Hitbox& other) {
  markCorner();
  // Here the rectangle is the hitbox's own box. The casts are needed because braces do not allow
  // an int to narrow to double.
  if (other.parent) utils::Utils::rect = {other.left(), other.top(), double(other._width), double(other._height)};
  return false;
}

bool Pixelmask::collidePixelmask(Pixelmask& other) {
  markCorner();
  if (other.parent && utils::Utils::point2) utils::Utils::point2->setTo(other.parent->colX + other._x,
                                                                       other.parent->colY + other._y);
  return false;
}

void Pixelmask::registerClass() {
  core::ClassBuilder<Pixelmask> b(staticClass());
  b.parent<Hitbox>()
      .ctor<core::Dynamic, int32_t, int32_t>({0, 0})
      .field("threshold", &Pixelmask::threshold)
      .field("_data", &Pixelmask::_data);
  // The helper takes the builder by non-const reference, which a temporary cannot bind to; hence
  // the named b.
  registerSharedScratch(b);
  b.property("data", &Pixelmask::get_data, &Pixelmask::set_data)
      .method("get_data", &Pixelmask::get_data)
      .method("set_data", &Pixelmask::set_data)
      .dynamicMethod("collidePixelmask", [](Pixelmask& p, core::Args a) {
        // An argument of another class gives false and leaves the scratch values alone.
        auto* other = core::arg(a, 0).as<Pixelmask>();
        return core::Dynamic(other ? p.collidePixelmask(*other) : false);
      });
}

}  // namespace com::tessary::models::collision
