/*
 * Makes the pair reachable by name, held in a ValueRef, with its two proxies read through getters.
 */
#include "box2D/collision/B2DynamicTreePair.h"

#include "box2D/collision/B2DynamicTreeNode.h"
#include "box2D/common/ByName.h"

namespace box2D::collision {

core::Class& B2DynamicTreePair::staticClass() {
  // Built on the first call and shared by later ones, so registerClass fills the object that
  // staticClass returns.
  static core::Class c{"box2D.collision.B2DynamicTreePair"};
  return c;
}

void B2DynamicTreePair::registerClass() {
  using H = common::ValueRef<B2DynamicTreePair>;
  core::ClassBuilder<H>(staticClass())
      .constructor([](core::Args) -> core::Ref<core::Object> { return core::make<H>(); })
      .computed("proxyA", [](const H& h) { return core::Dynamic(h->proxyA); })
      .computed("proxyB", [](const H& h) { return core::Dynamic(h->proxyB); });
}

}  // namespace box2D::collision
