/*
 * Interpolates a body's motion between its start and end pose and moves the start pose forward in
 * time. The sweep tracks the centre of mass, while a transform holds the body's origin, so
 * getTransform converts from one to the other. Both methods blend linearly, and advance leaves the
 * end pose alone.
 */
#include "box2D/common/math/B2Sweep.h"

#include "box2D/common/ByName.h"
#include "box2D/common/math/B2Math.h"

namespace box2D::common::math {

void B2Sweep::getTransform(B2Transform& xf, double alpha) const {
  // Alpha runs over what is left of the step, not the whole step: with t0 = 0.5, alpha 0.5 means
  // step time 0.75.
  xf.position.x = (1.0 - alpha) * c0.x + alpha * c.x;
  xf.position.y = (1.0 - alpha) * c0.y + alpha * c.y;
  // Angles are blended as plain numbers without wrapping, so going from 3.1 to -3.1 passes through
  // 0.
  const double angle = (1.0 - alpha) * a0 + alpha * a;
  xf.R.set(angle);
  const B2Mat22& R = xf.R;
  // Needs the rotation set above. A centre at (2, 0), angle 0 and localCenter (1, 0) put the
  // origin at (1, 0).
  xf.position.x -= R.col1.x * localCenter.x + R.col2.x * localCenter.y;
  xf.position.y -= R.col1.y * localCenter.x + R.col2.y * localCenter.y;
}

void B2Sweep::advance(double t) {
  // The second test keeps the division below away from zero once t0 has reached 1.
  if (t > t0 && 1.0 - t0 > B2Math::MIN_VALUE) {
    // From t0 = 0.5 to t = 0.75 alpha is 0.5, so the start pose moves halfway to the end pose.
    const double alpha = (t - t0) / (1.0 - t0);
    c0.x = (1.0 - alpha) * c0.x + alpha * c.x;
    c0.y = (1.0 - alpha) * c0.y + alpha * c.y;
    a0 = (1.0 - alpha) * a0 + alpha * a;
    t0 = t;
  }
}

}  // namespace box2D::common::math

namespace box2D::common::math {

namespace {
using common::ByName;
using D = core::Dynamic;
using A = core::Args;
}  // namespace

core::Class& B2Sweep::staticClass() {
  static core::Class c{"box2D.common.math.B2Sweep"};
  return c;
}

void B2Sweep::registerClass() {
  using H = ValueRef<B2Sweep>;
  core::ClassBuilder<H>(staticClass())
      .constructor([](A) -> core::Ref<core::Object> { return core::make<H>(); })
      .computed(
          "localCenter", [](const H& h) { return ByName::view(h, h->localCenter); },
          [](H& h, D v) { h->localCenter = ByName::valueOf<B2Vec2>(v); })
      .computed(
          "c0", [](const H& h) { return ByName::view(h, h->c0); }, [](H& h, D v) { h->c0 = ByName::valueOf<B2Vec2>(v); })
      .computed(
          "c", [](const H& h) { return ByName::view(h, h->c); }, [](H& h, D v) { h->c = ByName::valueOf<B2Vec2>(v); })
      .computed("a0", [](const H& h) { return h->a0; }, [](H& h, double v) { h->a0 = v; })
      .computed("a", [](const H& h) { return h->a; }, [](H& h, double v) { h->a = v; })
      .computed("t0", [](const H& h) { return h->t0; }, [](H& h, double v) { h->t0 = v; })
      .dynamicMethod("set", [](H& h, A a) { h->set(ByName::value<B2Sweep>(a, 0)); return D(); })
      .dynamicMethod("copy", [](H& h, A) { return ByName::wrap(h->copy()); })
      .dynamicMethod("getTransform", [](H& h, A a) {
        // Fills the transform the script passes in and returns nothing.
        h->getTransform(ByName::value<B2Transform>(a, 0), ByName::num(a, 1));
        return D();
      })
      .dynamicMethod("advance", [](H& h, A a) { h->advance(ByName::num(a, 0)); return D(); });
}

}  // namespace box2D::common::math
