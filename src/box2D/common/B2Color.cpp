/*
 * Converts colour fractions to stored bytes and exposes the colour to scripts through ValueRef
 * handles. The named setters pass through the clamping conversion, while the underscore fields
 * reach the stored integers directly.
 */
#include "box2D/common/B2Color.h"

#include "box2D/common/ByName.h"
#include "box2D/common/math/B2Math.h"
#include "core/Dynamic.h"

namespace box2D::common {

int32_t B2Color::channel(double value) {
  return core::truncToInt(math::B2Math::clamp(value, 0.0, 1.0) * 255.0);
}

}  // namespace box2D::common

namespace box2D::common {

core::Class& B2Color::staticClass() {
  static core::Class c{"box2D.common.B2Color"};
  return c;
}

void B2Color::registerClass() {
  using H = ValueRef<B2Color>;
  using D = core::Dynamic;
  using A = core::Args;
  // Values written to _r, _g and _b skip the clamp and must already lie within 0 to 255. The
  // packing does not mask them: a _g of 256 would set the lowest bit of red.
  core::ClassBuilder<H> b(staticClass());
  b.constructor([](A a) -> core::Ref<core::Object> {
     return core::make<H>(B2Color(ByName::num(a, 0), ByName::num(a, 1), ByName::num(a, 2)));
   })
      .computed("_r", [](const H& h) { return h->_r; }, [](H& h, int32_t v) { h->_r = v; })
      .computed("_g", [](const H& h) { return h->_g; }, [](H& h, int32_t v) { h->_g = v; })
      .computed("_b", [](const H& h) { return h->_b; }, [](H& h, int32_t v) { h->_b = v; })
      // r, g and b are written only; color is read only.
      .property("r", [](const H&) { return D(); }, [](H& h, D v) { h->set_r(v.toFloat()); })
      .property("g", [](const H&) { return D(); }, [](H& h, D v) { h->set_g(v.toFloat()); })
      .property("b", [](const H&) { return D(); }, [](H& h, D v) { h->set_b(v.toFloat()); })
      .property("color", [](const H& h) { return h->get_color(); })
      .dynamicMethod("set", [](H& h, A a) {
        h->set(ByName::num(a, 0), ByName::num(a, 1), ByName::num(a, 2));
        return D();
      })
      .dynamicMethod("set_r", [](H& h, A a) { return D(h->set_r(ByName::num(a, 0))); })
      .dynamicMethod("set_g", [](H& h, A a) { return D(h->set_g(ByName::num(a, 0))); })
      .dynamicMethod("set_b", [](H& h, A a) { return D(h->set_b(ByName::num(a, 0))); })
      .dynamicMethod("get_color", [](H& h, A) { return D(h->get_color()); });
}

}  // namespace box2D::common
