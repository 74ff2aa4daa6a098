/*
 * Registers the time-of-impact arguments for by-name use. A new input has tolerance 0, and the
 * stopping tests of the solve scale with that value, so a caller sets it before solving.
 */
#include "box2D/collision/B2TOIInput.h"

#include "box2D/common/ByName.h"

namespace box2D::collision {

core::Class& B2TOIInput::staticClass() {
  static core::Class c{"box2D.collision.B2TOIInput"};
  return c;
}

void B2TOIInput::registerClass() {
  using common::ByName;
  using A = core::Args;
  using H = common::ValueRef<B2TOIInput>;
  core::ClassBuilder<H> b(staticClass());
  b.constructor([](A) -> core::Ref<core::Object> { return core::make<H>(); });
  ByName::member(b, "proxyA", &B2TOIInput::proxyA);
  ByName::member(b, "proxyB", &B2TOIInput::proxyB);
  ByName::member(b, "sweepA", &B2TOIInput::sweepA);
  ByName::member(b, "sweepB", &B2TOIInput::sweepB);
  ByName::member(b, "tolerance", &B2TOIInput::tolerance);
}

}  // namespace box2D::collision
