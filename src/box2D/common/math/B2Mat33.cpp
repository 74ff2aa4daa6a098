/*
 * Solves 2x2 and 3x3 linear systems held as columns and registers the matrix for scripts. Both
 * solvers use determinants, turn a singular system into a zero result and write into a vector the
 * caller supplies. The script methods pass their first argument as that vector and hand the same
 * argument back, so a script can reuse one vector across many solves.
 */
#include "box2D/common/math/B2Mat33.h"

#include "box2D/common/ByName.h"

namespace box2D::common::math {

B2Vec2& B2Mat33::solve22(B2Vec2& out, double bX, double bY) const {
  // Only x and y of the first two columns take part; col3 and the z components are ignored, so a
  // matrix filled for solve33 can also serve a two-row solve.
  const double a11 = col1.x, a12 = col2.x, a21 = col1.y, a22 = col2.y;
  double det = a11 * a22 - a12 * a21;
  if (det != 0.0) det = 1.0 / det;
  out.x = det * (a22 * bX - a12 * bY);
  out.y = det * (a11 * bY - a21 * bX);
  return out;
}

B2Vec3& B2Mat33::solve33(B2Vec3& out, double bX, double bY, double bZ) const {
  const double a11 = col1.x, a21 = col1.y, a31 = col1.z;
  const double a12 = col2.x, a22 = col2.y, a32 = col2.z;
  const double a13 = col3.x, a23 = col3.y, a33 = col3.z;
  // The determinant is col1 . (col2 x col3), written out. Each unknown below is the same triple
  // product with its column replaced by b: x replaces col1, y replaces col2 and z replaces col3.
  double det = a11 * (a22 * a33 - a32 * a23) + a21 * (a32 * a13 - a12 * a33) + a31 * (a12 * a23 - a22 * a13);
  if (det != 0.0) det = 1.0 / det;
  // For a diagonal matrix (2, 4, 5) and b = (2, 8, 15), det was 40 before it was inverted; x is 2
  // * 20 / 40 = 1, and in the same way y = 2 and z = 3.
  const double x = det * (bX * (a22 * a33 - a32 * a23) + bY * (a32 * a13 - a12 * a33) + bZ * (a12 * a23 - a22 * a13));
  const double y = det * (a11 * (bY * a33 - bZ * a23) + a21 * (bZ * a13 - bX * a33) + a31 * (bX * a23 - bY * a13));
  const double z = det * (a11 * (a22 * bZ - a32 * bY) + a21 * (a32 * bX - a12 * bZ) + a31 * (a12 * bY - a22 * bX));
  out.set(x, y, z);
  return out;
}

}  // namespace box2D::common::math

namespace box2D::common::math {

namespace {
using common::ByName;
using D = core::Dynamic;
using A = core::Args;
}  // namespace

core::Class& B2Mat33::staticClass() {
  static core::Class c{"box2D.common.math.B2Mat33"};
  return c;
}

void B2Mat33::registerClass() {
  using H = ValueRef<B2Mat33>;
  core::ClassBuilder<H>(staticClass())
      .constructor([](A a) -> core::Ref<core::Object> {
        // All three columns, or none (the zero matrix).
        if (core::arg(a, 0).isNull() && core::arg(a, 1).isNull() && core::arg(a, 2).isNull()) return core::make<H>();
        // Reached as soon as one argument is not null, and then all three are read as vectors; a
        // script cannot pass one column and leave the others to default to zero.
        return core::make<H>(B2Mat33(ByName::value<B2Vec3>(a, 0), ByName::value<B2Vec3>(a, 1),
                                     ByName::value<B2Vec3>(a, 2)));
      })
      .computed(
          "col1", [](const H& h) { return ByName::view(h, h->col1); },
          [](H& h, D v) { h->col1 = ByName::valueOf<B2Vec3>(v); })
      .computed(
          "col2", [](const H& h) { return ByName::view(h, h->col2); },
          [](H& h, D v) { h->col2 = ByName::valueOf<B2Vec3>(v); })
      .computed(
          "col3", [](const H& h) { return ByName::view(h, h->col3); },
          [](H& h, D v) { h->col3 = ByName::valueOf<B2Vec3>(v); })
      .dynamicMethod("setVVV", [](H& h, A a) {
        h->setVVV(ByName::value<B2Vec3>(a, 0), ByName::value<B2Vec3>(a, 1), ByName::value<B2Vec3>(a, 2));
        return D();
      })
      .dynamicMethod("setM", [](H& h, A a) { h->setM(ByName::value<B2Mat33>(a, 0)); return D(); })
      .dynamicMethod("copy", [](H& h, A) { return ByName::wrap(h->copy()); })
      .dynamicMethod("addM", [](H& h, A a) { h->addM(ByName::value<B2Mat33>(a, 0)); return D(); })
      .dynamicMethod("setIdentity", [](H& h, A) { h->setIdentity(); return D(); })
      .dynamicMethod("setZero", [](H& h, A) { h->setZero(); return D(); })
      .dynamicMethod("solve22", [](H& h, A a) {
        // Argument 0 is the output, a two-component vector here and a B2Vec3 in solve33; the
        // right-hand side follows as plain numbers.
        h->solve22(ByName::value<B2Vec2>(a, 0), ByName::num(a, 1), ByName::num(a, 2));
        return core::arg(a, 0);
      })
      .dynamicMethod("solve33", [](H& h, A a) {
        h->solve33(ByName::value<B2Vec3>(a, 0), ByName::num(a, 1), ByName::num(a, 2), ByName::num(a, 3));
        return core::arg(a, 0);
      });
}

}  // namespace box2D::common::math
