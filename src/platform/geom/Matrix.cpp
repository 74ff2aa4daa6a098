/*
 * Builds, chains, inverts and applies affine transforms, and registers them for scripts. Points
 * act as row vectors, so in multiply the first operand is the step applied first, and scale,
 * rotate and translate each work as a multiplication by a further step. Script calls convert their
 * arguments through the byname helpers and act on the Matrix inside the handle; results that are
 * values go back in new handles.
 */
#include "platform/geom/Matrix.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/geom/ValueByName.h"

namespace platform::geom {

// Scales the output axes, so the translation is scaled too: tx = 10 with sx = 2 becomes 20.
void Matrix::scale(double sx, double sy) {
  a *= sx, c *= sx, tx *= sx;
  b *= sy, d *= sy, ty *= sy;
}

void Matrix::rotate(double t) {
  double cs = std::cos(t), sn = std::sin(t);
  // All six results are computed before any field is written, since each pair needs both old
  // values.
  double na = a * cs - b * sn, nb = a * sn + b * cs;
  double nc = c * cs - d * sn, nd = c * sn + d * cs;
  double ntx = tx * cs - ty * sn, nty = tx * sn + ty * cs;
  a = na, b = nb, c = nc, d = nd, tx = ntx, ty = nty;
}

Matrix Matrix::multiply(const Matrix& f, const Matrix& s) {
  // The first translation runs through the second matrix's linear part before the second
  // translation is added.
  return {f.a * s.a + f.b * s.c,         f.a * s.b + f.b * s.d,         f.c * s.a + f.d * s.c,
          f.c * s.b + f.d * s.d,         f.tx * s.a + f.ty * s.c + s.tx, f.tx * s.b + f.ty * s.d + s.ty};
}

// The product is complete before it is assigned, so m may be this matrix.
void Matrix::concat(const Matrix& m) { *this = multiply(*this, m); }

void Matrix::invert() {
  double det = a * d - b * c;
  // The finite test also catches a determinant that overflowed or became NaN, which would spoil
  // every field below.
  if (det == 0 || !std::isfinite(det)) {
    *this = Matrix(1, 0, 0, 1, -tx, -ty);
    return;
  }
  double na = d / det, nb = -b / det, nc = -c / det, nd = a / det;
  // The inverse translation is the old one, negated and run through the inverted linear part: a =
  // d = 2 with tx = 10 gives a = d = 0.5 and tx = -5.
  double ntx = -(na * tx + nc * ty), nty = -(nb * tx + nd * ty);
  *this = Matrix(na, nb, nc, nd, ntx, nty);
}

// The order matters: scaling comes before rotation, and the offset last, so dx and dy are neither
// scaled nor turned.
void Matrix::createBox(double sx, double sy, double rotation, double dx, double dy) {
  identity();
  scale(sx, sy);
  rotate(rotation);
  translate(dx, dy);
}

// Overwrites all six fields, so no earlier transform survives. The origin lands on the centre of
// the box: without rotation, w = 200 and dx = 10 give tx = 110, and x from -819.2 to 819.2 maps to
// 10 to 210.
void Matrix::createGradientBox(double w, double h, double r, double dx, double dy) {
  double cs = std::cos(r), sn = std::sin(r);
  a = cs * w / 1638.4;
  b = sn * h / 1638.4;
  c = -sn * w / 1638.4;
  d = cs * h / 1638.4;
  tx = dx + w / 2;
  ty = dy + h / 2;
}

Rectangle Matrix::transformBounds(const Rectangle& r) const {
  // Rotation or a negative scale can make any corner the outermost one, so all four are
  // transformed. A quarter turn takes (0, 0, 10, 20) to (-20, 0, 20, 10), up to rounding.
  Point p[4] = {transformPoint({r.x, r.y}), transformPoint({r.right(), r.y}), transformPoint({r.x, r.bottom()}),
                transformPoint({r.right(), r.bottom()})};
  double l = p[0].x, t = p[0].y, rr = p[0].x, bb = p[0].y;
  for (auto& q : p) {
    l = std::min(l, q.x), t = std::min(t, q.y), rr = std::max(rr, q.x), bb = std::max(bb, q.y);
  }
  return {l, t, rr - l, bb - t};
}

core::Class& Matrix::staticClass() {
  static core::Class c{"platform.geom.Matrix"};
  return c;
}

// The constructor's missing numbers are the identity's; a value argument that
// is missing or of another kind makes the operation do nothing and answer null.
void Matrix::registerClass() {
  using H = core::ValueRef<Matrix>;
  using A = core::Args;
  using D = core::Dynamic;
  using byname::number;
  using byname::wrap;
  auto matrix = [](A a, size_t i) { return byname::value<Matrix>(a, i); };
  auto point = [](A a, size_t i) { return byname::value<Point>(a, i); };
  core::ClassBuilder<H> b(staticClass());
  b.constructor([](A a) -> core::Ref<core::Object> {
    return core::make<H>(
        Matrix(number(a, 0, 1), number(a, 1), number(a, 2), number(a, 3, 1), number(a, 4), number(a, 5)));
  });
  // Each field is registered as a readable and writable property through its member pointer.
  for (auto [name, slot] : {std::pair{"a", &Matrix::a}, std::pair{"b", &Matrix::b}, std::pair{"c", &Matrix::c},
                            std::pair{"d", &Matrix::d}, std::pair{"tx", &Matrix::tx}, std::pair{"ty", &Matrix::ty}}) {
    // Init-captures: not every compiler captures a structured binding.
    b.computed(
        name, [s = slot](const H& h) { return h.value().*s; }, [s = slot](H& h, double v) { h.value().*s = v; });
  }
  b.dynamicMethod("identity",
                  [](H& h, A) {
                    h->identity();
                    return D();
                  })
      .dynamicMethod("translate",
                     [](H& h, A a) {
                       h->translate(number(a, 0), number(a, 1));
                       return D();
                     })
      .dynamicMethod("scale",
                     [](H& h, A a) {
                       // Missing factors are 0 here, not 1, so a script passing only sx flattens
                       // y.
                       h->scale(number(a, 0), number(a, 1));
                       return D();
                     })
      .dynamicMethod("rotate",
                     [](H& h, A a) {
                       h->rotate(number(a, 0));
                       return D();
                     })
      .dynamicMethod("concat",
                     [matrix](H& h, A a) {
                       if (const Matrix* m = matrix(a, 0)) h->concat(*m);
                       return D();
                     })
      .dynamicMethod("invert",
                     [](H& h, A) {
                       h->invert();
                       return D();
                     })
      .dynamicMethod("createBox",
                     [](H& h, A a) {
                       h->createBox(number(a, 0), number(a, 1), number(a, 2), number(a, 3), number(a, 4));
                       return D();
                     })
      .dynamicMethod("createGradientBox",
                     [](H& h, A a) {
                       h->createGradientBox(number(a, 0), number(a, 1), number(a, 2), number(a, 3), number(a, 4));
                       return D();
                     })
      .dynamicMethod("transformPoint",
                     [point](H& h, A a) { return point(a, 0) ? wrap(h->transformPoint(*point(a, 0))) : D(); })
      .dynamicMethod("deltaTransformPoint",
                     [point](H& h, A a) { return point(a, 0) ? wrap(h->deltaTransformPoint(*point(a, 0))) : D(); })
      .dynamicMethod("clone", [](H& h, A) { return wrap(h->clone()); })
      .dynamicMethod("copyFrom", [matrix](H& h, A a) {
        if (const Matrix* m = matrix(a, 0)) h->copyFrom(*m);
        return D();
      });
}

}  // namespace platform::geom
