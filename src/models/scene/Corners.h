#pragma once
// One look of an autotile: the quarter-tile piece of the source image to use
// for each quarter of the cell, as (half-tile column, half-tile row). Values.

#include <string>

#include "core/Object.h"
#include "platform/geom/Point.h"

namespace com::tessary::models::scene {

class Corners : public core::Object {
  DD_OBJECT(Corners)

 public:
  Corners(platform::geom::Point tl, platform::geom::Point tr, platform::geom::Point bl, platform::geom::Point br)
      : tl(tl), tr(tr), bl(bl), br(br) {}

  platform::geom::Point tl, tr, bl, br;

  // "TL: (x=0, y=0), TR: ..., BL: ..., BR: ...".
  std::string toString() const override;
};

}  // namespace com::tessary::models::scene
