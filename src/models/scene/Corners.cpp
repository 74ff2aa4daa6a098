/*
 * Exposes the four quarter pieces by name and joins them into one text. The text goes row by row,
 * unlike the corner bits of Autotile, which run clockwise.
 */
#include "models/scene/Corners.h"

#include "core/ClassBuilder.h"

namespace com::tessary::models::scene {

DD_DEFINE_CLASS(Corners, "com.tessary.models.scene.Corners")

void Corners::registerClass() {
  core::ClassBuilder<Corners>(staticClass())
      .valueField("tl", &Corners::tl)
      .valueField("tr", &Corners::tr)
      .valueField("bl", &Corners::bl)
      .valueField("br", &Corners::br);
}

std::string Corners::toString() const {
  return "TL: " + tl.toString() + ", TR: " + tr.toString() + ", BL: " + bl.toString() + ", BR: " + br.toString();
}

}  // namespace com::tessary::models::scene
