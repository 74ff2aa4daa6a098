/*
 * Lets a script assemble a distance query by name. Each proxy or transform is stored twice, as the
 * raw pointer that B2Distance::distance reads and as a counted handle that owns the object behind
 * it. All four must be set before the query, which asserts that no pointer is null.
 */
#include "box2D/collision/B2DistanceInput.h"

#include "box2D/collision/B2DistanceProxy.h"
#include "box2D/common/ByName.h"

namespace box2D::collision {

core::Class& B2DistanceInput::staticClass() {
  static core::Class c{"box2D.collision.B2DistanceInput"};
  return c;
}

void B2DistanceInput::registerClass() {
  using common::ByName;
  using D = core::Dynamic;
  using A = core::Args;
  using H = common::ValueRef<B2DistanceInput>;
  using common::ValueRef;
  using common::math::B2Transform;
  core::ClassBuilder<H> b(staticClass());
  b.constructor([](A) -> core::Ref<core::Object> { return core::make<H>(); });
  ByName::member(b, "useRadii", &B2DistanceInput::useRadii);
  // Pointer members set by name keep the handle they point into alive.
  b.computed(
       "proxyA", [](const H& h) { return D(h->keepProxyA); },
       [](H& h, D v) {
         // Pointer and handle have to change together; a new pointer with the old handle could
         // dangle once the script lets go of its object. Reading by name returns the handle, so a
         // pointer set directly from C++ does not show up there.
         h->proxyA = &ByName::valueOf<B2DistanceProxy>(v);
         h->keepProxyA = v.asRef<core::Object>();
       })
      .computed(
          "proxyB", [](const H& h) { return D(h->keepProxyB); },
          [](H& h, D v) {
            h->proxyB = &ByName::valueOf<B2DistanceProxy>(v);
            h->keepProxyB = v.asRef<core::Object>();
          })
      .computed(
          "transformA", [](const H& h) { return D(h->keepTransformA); },
          [](H& h, D v) {
            h->transformA = &ByName::valueOf<B2Transform>(v);
            h->keepTransformA = v.asRef<core::Object>();
          })
      .computed(
          "transformB", [](const H& h) { return D(h->keepTransformB); },
          [](H& h, D v) {
            h->transformB = &ByName::valueOf<B2Transform>(v);
            h->keepTransformB = v.asRef<core::Object>();
          });
}

}  // namespace box2D::collision
