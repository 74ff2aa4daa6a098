/*
 * Implements the vector pool, the matrix products and the text form of the two-dimensional vector,
 * and registers the type for scripts. The pooled operations all go through getFromPool, which
 * lends the slot at pooli and steps the index on; the result is a borrowed pointer that later
 * takes overwrite. The matrix products work in place, so they must keep an old component until
 * both new ones are worked out.
 */
#include "box2D/common/math/B2Vec2.h"

#include "box2D/common/ByName.h"
#include "box2D/common/math/B2Mat22.h"
#include "box2D/common/math/B2Math.h"
#include "core/Array.h"
#include "core/Dynamic.h"

namespace box2D::common::math {

// normalize, in line in the header, cannot name B2Math.
static_assert(B2Math::MIN_VALUE == std::numeric_limits<double>::min());

// These three are constant-initialised, so a take made during another file's static initialisation
// already finds a usable pool.
std::array<B2Vec2, B2Vec2::kPoolSize> B2Vec2::pool{};
int B2Vec2::pooli = 0;
int B2Vec2::poolCount = 0;

B2Vec2* B2Vec2::getFromPool() {
  // The pool is a ring: after 501 takes pooli is 501, which is above 500, so the next take lends
  // slot 0 again and leaves pooli at 1.
  if (pooli > kPoolSize - 1 || pooli < 0) pooli = 0;  // a negative index can only come from a write by name
  // A high-water mark: it does not drop when freePool rewinds pooli, so slots lent before the
  // rewind are still counted.
  if (pooli >= poolCount) poolCount = pooli + 1;
  B2Vec2* v = &pool[static_cast<size_t>(pooli)];
  v->setZero();
  ++pooli;
  return v;
}

// The take zeroes its slot before x and y are read, so this vector must not be the very slot about
// to be lent.
B2Vec2* B2Vec2::getNegativePooled() const {
  B2Vec2* v = getFromPool();
  v->set(-x, -y);
  return v;
}

B2Vec2* B2Vec2::copy(PooledTag) const {
  B2Vec2* v = getFromPool();
  v->setV(*this);
  return v;
}

// Replaces v by A * v. The old x is saved because the second row needs it: with columns (0, 1) and
// (-1, 0), the vector (3, 4) becomes (-4, 3).
void B2Vec2::mulM(const B2Mat22& A) {
  const double tx = x;
  x = A.col1.x * tx + A.col2.x * y;
  y = A.col1.y * tx + A.col2.y * y;
}

// Multiplies by the transpose, which undoes mulM when A is a rotation: with the same columns, (-4,
// 3) goes back to (3, 4). x is written last because the second dot product still reads it.
void B2Vec2::mulTM(const B2Mat22& A) {
  const double tx = B2Math::dot(*this, A.col1);
  y = B2Math::dot(*this, A.col2);
  x = tx;
}

std::string B2Vec2::toString() const {
  return "(" + core::numberToString(x) + ", " + core::numberToString(y) + ")";
}


namespace {
using common::ByName;
using D = core::Dynamic;
using A = core::Args;
}  // namespace

core::Class& B2Vec2::staticClass() {
  static core::Class c{"box2D.common.math.B2Vec2"};
  return c;
}

void B2Vec2::registerClass() {
  using H = ValueRef<B2Vec2>;
  core::ClassBuilder<H>(staticClass())
      .constructor([](A a) -> core::Ref<core::Object> {
        return core::make<H>(B2Vec2(ByName::num(a, 0), ByName::num(a, 1)));
      })
      .computed("x", [](const H& h) { return h->x; }, [](H& h, double v) { h->x = v; })
      .computed("y", [](const H& h) { return h->y; }, [](H& h, double v) { h->y = v; })
      .dynamicMethod("setZero", [](H& h, A) { h->setZero(); return D(); })
      .dynamicMethod("reset", [](H& h, A) { h->reset(); return D(); })
      .dynamicMethod("set", [](H& h, A a) { h->set(ByName::num(a, 0), ByName::num(a, 1)); return D(); })
      .dynamicMethod("setV", [](H& h, A a) { h->setV(ByName::value<B2Vec2>(a, 0)); return D(); })
      .dynamicMethod("getNegative", [](H& h, A) { return ByName::wrap(h->getNegative()); })
      .dynamicMethod("getNegativePooled", [](H& h, A) { return ByName::pooled(h->getNegativePooled()); })
      .dynamicMethod("negativeSelf", [](H& h, A) { h->negativeSelf(); return D(); })
      .dynamicMethod("copy", [](H& h, A a) {
        // The script's flag picks the overload: set, it takes a pool slot; otherwise the copy is
        // made by value and uses no slot.
        return ByName::flag(a, 0) ? ByName::pooled(h->copy(B2Math::pooled)) : ByName::wrap(h->copy());
      })
      .dynamicMethod("add", [](H& h, A a) { h->add(ByName::value<B2Vec2>(a, 0)); return D(); })
      .dynamicMethod("subtract", [](H& h, A a) { h->subtract(ByName::value<B2Vec2>(a, 0)); return D(); })
      .dynamicMethod("multiply", [](H& h, A a) { h->multiply(ByName::num(a, 0)); return D(); })
      .dynamicMethod("mulM", [](H& h, A a) { h->mulM(ByName::value<B2Mat22>(a, 0)); return D(); })
      .dynamicMethod("mulTM", [](H& h, A a) { h->mulTM(ByName::value<B2Mat22>(a, 0)); return D(); })
      .dynamicMethod("crossVF", [](H& h, A a) { h->crossVF(ByName::num(a, 0)); return D(); })
      .dynamicMethod("crossFV", [](H& h, A a) { h->crossFV(ByName::num(a, 0)); return D(); })
      .dynamicMethod("minV", [](H& h, A a) { h->minV(ByName::value<B2Vec2>(a, 0)); return D(); })
      .dynamicMethod("maxV", [](H& h, A a) { h->maxV(ByName::value<B2Vec2>(a, 0)); return D(); })
      .dynamicMethod("abs", [](H& h, A) { h->abs(); return D(); })
      .dynamicMethod("length", [](H& h, A) { return D(h->length()); })
      .dynamicMethod("lengthSquared", [](H& h, A) { return D(h->lengthSquared()); })
      .dynamicMethod("normalize", [](H& h, A) { return D(h->normalize()); })
      .dynamicMethod("perpDot", [](H& h, A a) { return D(h->perpDot(ByName::value<B2Vec2>(a, 0))); })
      .dynamicMethod("winding", [](H& h, A a) {
        return D(h->winding(ByName::value<B2Vec2>(a, 0), ByName::value<B2Vec2>(a, 1)));
      })
      .dynamicMethod("isValid", [](H& h, A) { return D(h->isValid()); })
      .dynamicMethod("toString", [](H& h, A) { return D(h->toString()); })
      .staticFunction("make", [](A a) { return ByName::wrap(B2Vec2::make(ByName::num(a, 0), ByName::num(a, 1))); })
      .staticFunction("getFromPool", [](A) { return ByName::pooled(B2Vec2::getFromPool()); })
      .staticFunction("freePool", [](A) {
        B2Vec2::freePool();
        return D();
      })
      .staticField("pooli", &B2Vec2::pooli)
      .staticValue("pool", [] {
        // Runs up to poolCount rather than pooli, so a rewind does not shorten the list.
        auto list = core::make<core::Array>();
        for (int i = 0; i < B2Vec2::poolCount; ++i) list->push(ByName::pooled(&B2Vec2::pool[static_cast<size_t>(i)]));
        return D(list);
      });
}

}  // namespace box2D::common::math
