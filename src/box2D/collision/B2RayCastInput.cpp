/*
 * Publishes the ray-cast input by name, with a constructor whose three arguments may each be left
 * out.
 */
#include "box2D/collision/B2RayCastInput.h"

#include "box2D/common/ByName.h"

namespace box2D::collision {

namespace {
using common::ByName;
using D = core::Dynamic;
using A = core::Args;
}  // namespace

core::Class& B2RayCastInput::staticClass() {
  static core::Class c{"box2D.collision.B2RayCastInput"};
  return c;
}

void B2RayCastInput::registerClass() {
  using H = common::ValueRef<B2RayCastInput>;
  core::ClassBuilder<H> b(staticClass());
  b.constructor([](A a) -> core::Ref<core::Object> {
    // A null pointer marks an endpoint that was not given; it becomes a default vector below.
    const auto* p1 = ByName::optionalValue<common::math::B2Vec2>(a, 0);
    const auto* p2 = ByName::optionalValue<common::math::B2Vec2>(a, 1);
    // A missing maxFraction is 1.
    const double maxFraction = core::arg(a, 2).isNull() ? 1.0 : ByName::num(a, 2);
    // The record holds its own copies of both endpoints, so later changes to the caller's vectors
    // do not move the ray.
    return core::make<H>(B2RayCastInput(p1 ? *p1 : common::math::B2Vec2(), p2 ? *p2 : common::math::B2Vec2(), maxFraction));
  });
  ByName::member(b, "p1", &B2RayCastInput::p1);
  ByName::member(b, "p2", &B2RayCastInput::p2);
  ByName::member(b, "maxFraction", &B2RayCastInput::maxFraction);
}

}  // namespace box2D::collision
