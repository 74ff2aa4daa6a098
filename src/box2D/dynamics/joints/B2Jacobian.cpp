/*
 * Makes the constraint row usable from scripts by wrapping the plain value in a ValueRef handle,
 * on which the registered fields and methods act.
 */
#include "box2D/dynamics/joints/B2Jacobian.h"

#include "box2D/common/ByName.h"
#include "core/ClassBuilder.h"

namespace box2D::dynamics::joints {

core::Class& B2Jacobian::staticClass() {
  // Created on the first call and shared afterwards, so registration and lookup meet the same
  // class object.
  static core::Class c{"box2D.dynamics.joints.B2Jacobian"};
  return c;
}

void B2Jacobian::registerClass() {
  using common::ByName;
  using common::math::B2Vec2;
  using H = common::ValueRef<B2Jacobian>;
  core::ClassBuilder<H> b(staticClass());
  b.constructor([](core::Args) -> core::Ref<core::Object> { return core::make<H>(); });
  ByName::member(b, "linearA", &B2Jacobian::linearA);
  ByName::member(b, "angularA", &B2Jacobian::angularA);
  ByName::member(b, "linearB", &B2Jacobian::linearB);
  ByName::member(b, "angularB", &B2Jacobian::angularB);
  b.dynamicMethod("setZero",
                  [](H& h, core::Args) {
                    h->setZero();
                    return core::Dynamic();
                  })
      .dynamicMethod("set",
                     [](H& h, core::Args a) {
                       // Arguments alternate between vector and number: linear and angular for the
                       // first body, then for the second. After set((1, 0), 2, (0, 1), 3),
                       // compute((1, 0), 1, (0, 1), 1) gives 1 + 2 + 1 + 3 = 7.
                       h->set(ByName::value<B2Vec2>(a, 0), ByName::num(a, 1), ByName::value<B2Vec2>(a, 2),
                              ByName::num(a, 3));
                       return core::Dynamic();
                     })
      .dynamicMethod("compute", [](H& h, core::Args a) {
        return core::Dynamic(h->compute(ByName::value<B2Vec2>(a, 0), ByName::num(a, 1),
                                        ByName::value<B2Vec2>(a, 2), ByName::num(a, 3)));
      });
}

}  // namespace box2D::dynamics::joints
