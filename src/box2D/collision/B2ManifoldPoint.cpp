/*
 * Publishes the manifold point by name, with its fields as members and reset and set as calls.
 */
#include "box2D/collision/B2ManifoldPoint.h"

#include "box2D/common/ByName.h"

namespace box2D::collision {

namespace {
using HB2ManifoldPoint = common::ValueRef<B2ManifoldPoint>;
}  // namespace

core::Class& B2ManifoldPoint::staticClass() {
  // Initialised on first use, so callers do not depend on the start-up order of other translation
  // units.
  static core::Class c{"box2D.collision.B2ManifoldPoint"};
  return c;
}

void B2ManifoldPoint::registerClass() {
  using H = HB2ManifoldPoint;
  using common::ByName;
  using D = core::Dynamic;
  using A = core::Args;
  core::ClassBuilder<H> b(staticClass());
  b.constructor([](A) -> core::Ref<core::Object> { return core::make<H>(); });
  ByName::member(b, "m_localPoint", &B2ManifoldPoint::m_localPoint);
  ByName::member(b, "m_normalImpulse", &B2ManifoldPoint::m_normalImpulse);
  ByName::member(b, "m_tangentImpulse", &B2ManifoldPoint::m_tangentImpulse);
  ByName::member(b, "m_id", &B2ManifoldPoint::m_id);
  // Both calls change the held point in place and return a default Dynamic, so a caller cannot
  // chain on the result.
  b.dynamicMethod("reset", [](H& h, A) {
     h->reset();
     return D();
   }).dynamicMethod("set", [](H& h, A a) {
    h->set(ByName::value<B2ManifoldPoint>(a, 0));
    return D();
  });
}

}  // namespace box2D::collision
