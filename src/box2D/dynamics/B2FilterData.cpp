/*
 * Registers the three filter values as fields open to scripts, together with copy, which returns a
 * new and independent record.
 */
#include "box2D/dynamics/B2FilterData.h"

#include "core/ClassBuilder.h"

namespace box2D::dynamics {

DD_DEFINE_CLASS(B2FilterData, "box2D.dynamics.B2FilterData")

void B2FilterData::registerClass() {
  core::ClassBuilder<B2FilterData>(staticClass())
      .ctor<>()
      .field("categoryBits", &B2FilterData::categoryBits)
      .field("maskBits", &B2FilterData::maskBits)
      .field("groupIndex", &B2FilterData::groupIndex)
      .method("copy", &B2FilterData::copy);
}

}  // namespace box2D::dynamics
