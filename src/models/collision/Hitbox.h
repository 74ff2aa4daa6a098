#pragma once
// The rectangle mask of the simple collision mode: a whole-pixel box at a
// whole-pixel offset from its parent actor's collision box corner. Sprites
// keep one per simple shape of an animation and actors clone them into mask
// lists; a region without physics gets one of its own size. The base of mask
// lists, grids and pixel masks, which keep their bounds in its four fields.

#include <cstdint>

#include "core/Ref.h"
#include "models/collision/Mask.h"

namespace com::tessary::models::collision {

class Hitbox : public Mask {
  DD_OBJECT(Hitbox)

 public:
  explicit Hitbox(int32_t width = 1, int32_t height = 1, int32_t x = 0, int32_t y = 0, bool solid = true,
                  int32_t groupID = 0);

  int32_t _width;
  int32_t _height;
  int32_t _x;
  int32_t _y;

  int32_t get_x() const { return _x; }
  int32_t get_y() const { return _y; }
  int32_t get_width() const { return _width; }
  int32_t get_height() const { return _height; }
  // Each stores a changed value and refreshes the list's bounds (or its own).
  int32_t set_x(int32_t v) { return setSide(_x, v); }
  int32_t set_y(int32_t v) { return setSide(_y, v); }
  int32_t set_width(int32_t v) { return setSide(_width, v); }
  int32_t set_height(int32_t v) { return setSide(_height, v); }

  // Same size, offset, solid flag and group; no parent, list or overlap.
  core::Ref<Hitbox> clone() const;

  void update() override;
  // This box against the other mask's parent box.
  bool collideMask(Mask& other) override;
  // This box against the other hitbox's box.
  virtual bool collideHitbox(Hitbox& other);

  // The box of the hitbox in scene pixels (parent's corner plus the offset).
  double left() const;
  double top() const;

 private:
  int32_t setSide(int32_t& side, int32_t v);
};

}  // namespace com::tessary::models::collision
