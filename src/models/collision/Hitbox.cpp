/*
 * Places a whole-pixel rectangle at its parent actor's colX and colY plus an offset and tests it
 * against another mask's parent box or another hitbox. Both tests turn down a detached side before
 * left() or top() reads the parent, and a hit records this box and this mask. Changes of size or
 * offset go on to the list holding the hitbox.
 */
#include "models/collision/Hitbox.h"

#include "core/ClassBuilder.h"
#include "models/Actor.h"
#include "models/collision/Masklist.h"

namespace com::tessary::models::collision {

DD_DEFINE_CLASS(Hitbox, "com.tessary.models.collision.Hitbox")

Hitbox::Hitbox(int32_t width, int32_t height, int32_t x, int32_t y, bool isSolid, int32_t group)
    : _width(width), _height(height), _x(x), _y(y) {
  lastBounds.width = width;
  lastBounds.height = height;
  solid = isSolid;
  groupID = group;
  // Runs after the base constructor has named the mask MASK; a subclass constructor such as Grid's
  // names it once more.
  setClass(HITBOX);
  setEntry(HITBOX, Test::Hitbox);
}

core::Ref<Hitbox> Hitbox::clone() const { return core::make<Hitbox>(_width, _height, _x, _y, solid, groupID); }

// The reference is to one of the four fields. An unchanged value skips the refresh; without a list
// the virtual update() runs, which does nothing here but may in a subclass.
int32_t Hitbox::setSide(int32_t& side, int32_t v) {
  if (side == v) return side;
  side = v;
  if (list)
    list->update();
  else if (parent)
    update();
  return side;
}

void Hitbox::update() {
  if (parent && list) list->update();
}

// Callers check parent first, as it is read untested: colX 100 with _x 8 gives 108.
double Hitbox::left() const { return parent->colX + _x; }
double Hitbox::top() const { return parent->colY + _y; }

bool Hitbox::collideMask(Mask& other) {
  if (!parent || !other.parent) return false;
  const Actor& b = *other.parent;
  const double al = left(), at = top();
  if (!boxesOverlap(al, at, _width, _height, b.colX, b.colY, b.cacheWidth, b.cacheHeight)) return false;
  // The whole box is recorded, not the part shared with the other side.
  lastBounds = {al, at, static_cast<double>(_width), static_cast<double>(_height)};
  setLastChecked(this);
  return true;
}

bool Hitbox::collideHitbox(Hitbox& other) {
  if (!parent || !other.parent) return false;
  const double al = left(), at = top();
  if (!boxesOverlap(al, at, _width, _height, other.left(), other.top(), other._width, other._height)) return false;
  lastBounds = {al, at, static_cast<double>(_width), static_cast<double>(_height)};
  setLastChecked(this);
  return true;
}

void Hitbox::registerClass() {
  core::ClassBuilder<Hitbox>(staticClass())
      .parent<Mask>()
      .ctor<int32_t, int32_t, int32_t, int32_t, bool, int32_t>({1, 1, 0, 0, true, 0})
      .field("_width", &Hitbox::_width)
      .field("_height", &Hitbox::_height)
      .field("_x", &Hitbox::_x)
      .field("_y", &Hitbox::_y)
      .property("x", &Hitbox::get_x, &Hitbox::set_x)
      .property("y", &Hitbox::get_y, &Hitbox::set_y)
      .property("width", &Hitbox::get_width, &Hitbox::set_width)
      .property("height", &Hitbox::get_height, &Hitbox::set_height)
      .method("get_x", &Hitbox::get_x)
      .method("set_x", &Hitbox::set_x)
      .method("get_y", &Hitbox::get_y)
      .method("set_y", &Hitbox::set_y)
      .method("get_width", &Hitbox::get_width)
      .method("set_width", &Hitbox::set_width)
      .method("get_height", &Hitbox::get_height)
      .method("set_height", &Hitbox::set_height)
      .method("clone", &Hitbox::clone)
      .dynamicMethod("collideHitbox", [](Hitbox& h, core::Args a) {
        auto* other = core::arg(a, 0).as<Hitbox>();
        return core::Dynamic(other ? h.collideHitbox(*other) : false);
      });
}

}  // namespace com::tessary::models::collision
