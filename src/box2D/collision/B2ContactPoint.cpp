/*
 * Makes the contact-point record readable and writable by name. The plain values are bound
 * straight to their members, while the two shapes need conversion between a dynamic value and a
 * counted reference. Nothing is computed or checked across fields, so a script sees just what was
 * last stored.
 */
#include "box2D/collision/B2ContactPoint.h"

#include "box2D/common/ByName.h"

namespace box2D::collision {

namespace {
using HB2ContactPoint = common::ValueRef<B2ContactPoint>;
}  // namespace

core::Class& B2ContactPoint::staticClass() {
  static core::Class c{"box2D.collision.B2ContactPoint"};
  return c;
}

void B2ContactPoint::registerClass() {
  using H = HB2ContactPoint;
  using common::ByName;
  using D = core::Dynamic;
  using A = core::Args;
  core::ClassBuilder<H> b(staticClass());
  b.constructor([](A) -> core::Ref<core::Object> { return core::make<H>(); });
  ByName::member(b, "position", &B2ContactPoint::position);
  ByName::member(b, "velocity", &B2ContactPoint::velocity);
  ByName::member(b, "normal", &B2ContactPoint::normal);
  ByName::member(b, "separation", &B2ContactPoint::separation);
  ByName::member(b, "friction", &B2ContactPoint::friction);
  ByName::member(b, "restitution", &B2ContactPoint::restitution);
  ByName::member(b, "id", &B2ContactPoint::id);
  // Assigning a shape replaces the reference this point holds; the new shape then stays alive at
  // least as long as the point refers to it.
  b.computed("shape1", [](const H& h) { return D(h->shape1); }, [](H& h, D v) { h->shape1 = v.asRef<shapes::B2Shape>(); })
      .computed("shape2", [](const H& h) { return D(h->shape2); }, [](H& h, D v) { h->shape2 = v.asRef<shapes::B2Shape>(); });
}

}  // namespace box2D::collision
