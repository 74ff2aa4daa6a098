/*
 * Solves 2x2 linear systems and makes the matrix usable from scripts by name. The solve works
 * directly on the two columns. Registration fills the one class object that staticClass holds with
 * small lambdas, which unpack the arguments through ByName, call the native method on the handle's
 * matrix and wrap what comes back.
 */
#include "box2D/common/math/B2Mat22.h"

#include "box2D/common/ByName.h"

namespace box2D::common::math {

B2Vec2& B2Mat22::solve(B2Vec2& out, double bX, double bY) const {
  // Copying the entries first lets out be one of this matrix's own columns: writing out.x cannot
  // disturb the value of out.y.
  const double a11 = col1.x, a12 = col2.x, a21 = col1.y, a22 = col2.y;
  double det = a11 * a22 - a12 * a21;
  // A zero determinant is kept as the factor, which turns both results into zero instead of
  // dividing by it. For columns (2, 0) and (0, 4) with b = (2, 8), det is 8 and the result is (1,
  // 2).
  if (det != 0.0) det = 1.0 / det;
  out.x = det * (a22 * bX - a12 * bY);
  out.y = det * (a11 * bY - a21 * bX);
  return out;
}

namespace {
using V = ValueRef<B2Vec2>;
using common::ByName;
using D = core::Dynamic;
using A = core::Args;
}  // namespace

core::Class& B2Mat22::staticClass() {
  // Built on the first call, so it exists however early registerClass or another caller asks for
  // it.
  static core::Class c{"box2D.common.math.B2Mat22"};
  return c;
}

void B2Mat22::registerClass() {
  using H = ValueRef<B2Mat22>;
  core::ClassBuilder<H>(staticClass())
      .constructor([](A) -> core::Ref<core::Object> { return core::make<H>(); })
      .computed(
          "col1", [](const H& h) { return ByName::view(h, h->col1); },
          [](H& h, D v) { h->col1 = ByName::valueOf<B2Vec2>(v); })
      .computed(
          "col2", [](const H& h) { return ByName::view(h, h->col2); },
          [](H& h, D v) { h->col2 = ByName::valueOf<B2Vec2>(v); })
      .staticFunction("fromAngle", [](A a) { return ByName::wrap(B2Mat22::fromAngle(ByName::num(a, 0))); })
      .staticFunction("fromVV", [](A a) {
        return ByName::wrap(B2Mat22::fromVV(ByName::value<B2Vec2>(a, 0), ByName::value<B2Vec2>(a, 1)));
      })
      .dynamicMethod("set", [](H& h, A a) { h->set(ByName::num(a, 0)); return D(); })
      .dynamicMethod("setAngle", [](H& h, A a) { h->setAngle(ByName::num(a, 0)); return D(); })
      .dynamicMethod("setVV", [](H& h, A a) {
        h->setVV(ByName::value<B2Vec2>(a, 0), ByName::value<B2Vec2>(a, 1));
        return D();
      })
      .dynamicMethod("setM", [](H& h, A a) { h->setM(ByName::value<B2Mat22>(a, 0)); return D(); })
      .dynamicMethod("copy", [](H& h, A) { return ByName::wrap(h->copy()); })
      .dynamicMethod("addM", [](H& h, A a) { h->addM(ByName::value<B2Mat22>(a, 0)); return D(); })
      .dynamicMethod("setIdentity", [](H& h, A) { h->setIdentity(); return D(); })
      .dynamicMethod("setZero", [](H& h, A) { h->setZero(); return D(); })
      .dynamicMethod("abs", [](H& h, A) { h->abs(); return D(); })
      .dynamicMethod("getAngle", [](H& h, A) { return D(h->getAngle()); })
      .dynamicMethod("multiplyV", [](H& h, A a) { return ByName::wrap(h->multiplyV(ByName::value<B2Vec2>(a, 0))); })
      .dynamicMethod("getInverse", [](H& h, A a) {
        h->getInverse(ByName::value<B2Mat22>(a, 0));
        // The script gets its own argument back, now holding the inverse, just as the native
        // method returns out.
        return core::arg(a, 0);
      })
      .dynamicMethod("solve", [](H& h, A a) {
        h->solve(ByName::value<B2Vec2>(a, 0), ByName::num(a, 1), ByName::num(a, 2));
        return core::arg(a, 0);
      });
}

}  // namespace box2D::common::math
