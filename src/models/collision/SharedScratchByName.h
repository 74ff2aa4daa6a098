// The scratch members that grids and pixel masks share with every other holder: the
// utilities' rectangle and two points, which the masks refer to from construction.
// By name they read as those objects (the rectangle as a handle on the static).
#pragma once

#include "core/ClassBuilder.h"
#include "core/ValueRef.h"
#include "utils/Utils.h"

namespace com::tessary::models::collision {

template <class M>
void registerSharedScratch(core::ClassBuilder<M>& b) {
  b.computed("_rect",
             [](const M&) { return core::make<core::ValueRef<platform::geom::Rectangle>>(&utils::Utils::rect, nullptr); })
      .computed("_point", [](const M&) { return utils::Utils::point; })
      .computed("_point2", [](const M&) { return utils::Utils::point2; });
}

}  // namespace com::tessary::models::collision
