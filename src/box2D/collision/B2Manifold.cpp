/*
 * Publishes the manifold to callers by name, wrapped in a ValueRef. The vectors and the kind are
 * registered as plain members, while the count and the points go through accessors of their own.
 * reset, set and copy forward to the value's own methods.
 */
#include "box2D/collision/B2Manifold.h"

#include "box2D/common/ByName.h"
#include "core/Array.h"

namespace box2D::collision {

namespace {
using HB2Manifold = common::ValueRef<B2Manifold>;
}  // namespace

core::Class& B2Manifold::staticClass() {
  static core::Class c{"box2D.collision.B2Manifold"};
  return c;
}

void B2Manifold::registerClass() {
  using H = HB2Manifold;
  using common::ByName;
  using D = core::Dynamic;
  using A = core::Args;
  core::ClassBuilder<H> b(staticClass());
  b.constructor([](A) -> core::Ref<core::Object> { return core::make<H>(); });
  ByName::member(b, "m_localPlaneNormal", &B2Manifold::m_localPlaneNormal);
  ByName::member(b, "m_localPoint", &B2Manifold::m_localPoint);
  ByName::member(b, "m_type", &B2Manifold::m_type);
  // A count written by name beyond the point array is read as the array's length.
  b.computed("m_pointCount", [](const H& h) { return h->m_pointCount; }, [](H& h, int32_t v) { h->m_pointCount = v; })
      .computed("m_points", [](const H& h) {
        // Each read builds a new list, so adding to that list or removing from it leaves m_points
        // as it was.
        auto list = core::make<core::Array>();
        // The loop takes p by reference so that view receives the manifold's own point and not a
        // local copy.
        for (auto& p : h->m_points) list->push(ByName::view(h, p));
        return D(list);
      })
      .dynamicMethod("reset", [](H& h, A) {
        h->reset();
        return D();
      })
      .dynamicMethod("set", [](H& h, A a) {
        h->set(ByName::value<B2Manifold>(a, 0));
        return D();
      })
      .dynamicMethod("copy", [](H& h, A) { return ByName::wrap(h->copy()); })
      .staticValue("e_circles", [] { return D(e_circles); })
      .staticValue("e_faceA", [] { return D(e_faceA); })
      .staticValue("e_faceB", [] { return D(e_faceB); });
}

}  // namespace box2D::collision
