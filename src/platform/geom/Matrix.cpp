#include "platform/geom/Matrix.h"

#include <algorithm>
#include <cmath>

namespace platform::geom {

void Matrix::scale(double sx, double sy) {
  a *= sx, c *= sx, tx *= sx;
  b *= sy, d *= sy, ty *= sy;
}

void Matrix::rotate(double t) {
  double cs = std::cos(t), sn = std::sin(t);
  double na = a * cs - b * sn, nb = a * sn + b * cs;
  double nc = c * cs - d * sn, nd = c * sn + d * cs;
  double ntx = tx * cs - ty * sn, nty = tx * sn + ty * cs;
  a = na, b = nb, c = nc, d = nd, tx = ntx, ty = nty;
}

Matrix Matrix::multiply(const Matrix& f, const Matrix& s) {
  return {f.a * s.a + f.b * s.c,         f.a * s.b + f.b * s.d,         f.c * s.a + f.d * s.c,
          f.c * s.b + f.d * s.d,         f.tx * s.a + f.ty * s.c + s.tx, f.tx * s.b + f.ty * s.d + s.ty};
}

void Matrix::concat(const Matrix& m) { *this = multiply(*this, m); }

void Matrix::invert() {
  double det = a * d - b * c;
  if (det == 0 || !std::isfinite(det)) {
    *this = Matrix(1, 0, 0, 1, -tx, -ty);
    return;
  }
  double na = d / det, nb = -b / det, nc = -c / det, nd = a / det;
  double ntx = -(na * tx + nc * ty), nty = -(nb * tx + nd * ty);
  *this = Matrix(na, nb, nc, nd, ntx, nty);
}

void Matrix::createBox(double sx, double sy, double rotation, double dx, double dy) {
  identity();
  scale(sx, sy);
  rotate(rotation);
  translate(dx, dy);
}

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
  Point p[4] = {transformPoint({r.x, r.y}), transformPoint({r.right(), r.y}), transformPoint({r.x, r.bottom()}),
                transformPoint({r.right(), r.bottom()})};
  double l = p[0].x, t = p[0].y, rr = p[0].x, bb = p[0].y;
  for (auto& q : p) {
    l = std::min(l, q.x), t = std::min(t, q.y), rr = std::max(rr, q.x), bb = std::max(bb, q.y);
  }
  return {l, t, rr - l, bb - t};
}

}  // namespace platform::geom
