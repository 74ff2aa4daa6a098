/*
 * Opens the result of a distance query to scripts, binding each field directly to its member so
 * that values written by B2Distance::distance can be read by name afterwards.
 */
#include "box2D/collision/B2DistanceOutput.h"

#include "box2D/common/ByName.h"

namespace box2D::collision {

namespace {
using common::ByName;
using D = core::Dynamic;
using A = core::Args;
}  // namespace

core::Class& B2DistanceOutput::staticClass() {
  static core::Class c{"box2D.collision.B2DistanceOutput"};
  return c;
}

void B2DistanceOutput::registerClass() {
  using H = common::ValueRef<B2DistanceOutput>;
  core::ClassBuilder<H> b(staticClass());
  b.constructor([](A) -> core::Ref<core::Object> { return core::make<H>(); });
  ByName::member(b, "pointA", &B2DistanceOutput::pointA);
  ByName::member(b, "pointB", &B2DistanceOutput::pointB);
  ByName::member(b, "distance", &B2DistanceOutput::distance);
  // Ranges from 0, when the cached simplex already encloses the origin, up to 20.
  ByName::member(b, "iterations", &B2DistanceOutput::iterations);
}

}  // namespace box2D::collision
