/*
 * Registers the transform with the reflection layer, so that scripts can build one, read and write
 * its position and R, and call its methods by name. The lambdas turn untyped arguments into typed
 * values through ByName and forward to the header's in-line methods, which do the arithmetic.
 * staticClass supplies the one class object that registerClass fills in.
 */
#include "box2D/common/math/B2Transform.h"

#include "box2D/common/ByName.h"

namespace box2D::common::math {

namespace {
using common::ByName;
using D = core::Dynamic;
using A = core::Args;
}  // namespace

// A function-local static is built on the first call, so code running during static initialisation
// can ask for it in whatever order.
core::Class& B2Transform::staticClass() {
  static core::Class c{"box2D.common.math.B2Transform"};
  return c;
}

void B2Transform::registerClass() {
  using H = ValueRef<B2Transform>;
  core::ClassBuilder<H>(staticClass())
      .constructor([](A a) -> core::Ref<core::Object> {
        // Without a position the rotation is ignored and the transform is the identity.
        if (core::arg(a, 0).isNull()) return core::make<H>();
        return core::make<H>(B2Transform(ByName::value<B2Vec2>(a, 0), ByName::value<B2Mat22>(a, 1)));
      })
      .computed(
          "position", [](const H& h) { return ByName::view(h, h->position); },
          [](H& h, D v) { h->position = ByName::valueOf<B2Vec2>(v); })
      .computed(
          "R", [](const H& h) { return ByName::view(h, h->R); }, [](H& h, D v) { h->R = ByName::valueOf<B2Mat22>(v); })
      .dynamicMethod("initialize", [](H& h, A a) {
        h->initialize(ByName::value<B2Vec2>(a, 0), ByName::value<B2Mat22>(a, 1));
        return D();
      })
      .dynamicMethod("set", [](H& h, A a) { h->set(ByName::value<B2Transform>(a, 0)); return D(); })
      .dynamicMethod("setIdentity", [](H& h, A) { h->setIdentity(); return D(); })
      .dynamicMethod("getAngle", [](H& h, A) { return D(h->getAngle()); })
      .dynamicMethod("multiply", [](H& h, A a) { return ByName::wrap(h->multiply(ByName::value<B2Vec2>(a, 0))); });
}

}  // namespace box2D::common::math
