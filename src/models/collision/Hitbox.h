#pragma once
// The rectangle mask of the simple collision mode: a whole-pixel box at a
// whole-pixel offset from its actor's collision box. Sprites keep one per
// simple shape of an animation; actors clone them. This holds the box and
// its flags; attachment and the overlap tests come with the mask work.

#include <cstdint>

#include "core/Object.h"

namespace com::tessary::models::collision {

class Hitbox : public core::Object {
  DD_OBJECT(Hitbox)

 public:
  explicit Hitbox(int32_t width = 1, int32_t height = 1, int32_t x = 0, int32_t y = 0, bool solid = true,
                  int32_t groupID = 0)
      : _width(width), _height(height), _x(x), _y(y), solid(solid), groupID(groupID) {}

  int32_t _width;
  int32_t _height;
  int32_t _x;
  int32_t _y;
  bool solid;
  int32_t groupID;
};

}  // namespace com::tessary::models::collision
