/*
 * Registers the three-component vector with the reflection layer, so that scripts can build it,
 * reach x, y and z, and call its arithmetic by name. The lambdas convert their arguments through
 * ByName and forward to the in-line methods of the header. Methods that change the vector in place
 * hand back an empty value, while getNegative and copy wrap a new vector and leave the original as
 * it was.
 */
#include "box2D/common/math/B2Vec3.h"

#include "box2D/common/ByName.h"

namespace box2D::common::math {

namespace {
using common::ByName;
using D = core::Dynamic;
using A = core::Args;
}  // namespace

core::Class& B2Vec3::staticClass() {
  static core::Class c{"box2D.common.math.B2Vec3"};
  return c;
}

void B2Vec3::registerClass() {
  using H = ValueRef<B2Vec3>;
  core::ClassBuilder<H>(staticClass())
      .constructor([](A a) -> core::Ref<core::Object> {
        return core::make<H>(B2Vec3(ByName::num(a, 0), ByName::num(a, 1), ByName::num(a, 2)));
      })
      .computed("x", [](const H& h) { return h->x; }, [](H& h, double v) { h->x = v; })
      .computed("y", [](const H& h) { return h->y; }, [](H& h, double v) { h->y = v; })
      .computed("z", [](const H& h) { return h->z; }, [](H& h, double v) { h->z = v; })
      .dynamicMethod("setZero", [](H& h, A) { h->setZero(); return D(); })
      .dynamicMethod("set", [](H& h, A a) {
        // The C++ set has no default arguments here, unlike the two-component vector's, so all
        // three are read from the script's list.
        h->set(ByName::num(a, 0), ByName::num(a, 1), ByName::num(a, 2));
        return D();
      })
      .dynamicMethod("setV", [](H& h, A a) { h->setV(ByName::value<B2Vec3>(a, 0)); return D(); })
      .dynamicMethod("getNegative", [](H& h, A) { return ByName::wrap(h->getNegative()); })
      .dynamicMethod("negativeSelf", [](H& h, A) { h->negativeSelf(); return D(); })
      .dynamicMethod("copy", [](H& h, A) { return ByName::wrap(h->copy()); })
      .dynamicMethod("add", [](H& h, A a) { h->add(ByName::value<B2Vec3>(a, 0)); return D(); })
      .dynamicMethod("subtract", [](H& h, A a) { h->subtract(ByName::value<B2Vec3>(a, 0)); return D(); })
      .dynamicMethod("multiply", [](H& h, A a) { h->multiply(ByName::num(a, 0)); return D(); });
}

}  // namespace box2D::common::math
