/*
 * Lets scripts read the entries of a body's joint list through handles that keep the owning joint
 * alive. Walking to a neighbour wraps it in a handle to that neighbour's own joint.
 */
#include "box2D/dynamics/joints/B2JointEdge.h"

#include "box2D/common/ByName.h"
#include "box2D/dynamics/B2Body.h"
#include "box2D/dynamics/joints/B2Joint.h"
#include "core/ClassBuilder.h"

namespace box2D::dynamics::joints {

core::Class& B2JointEdge::staticClass() {
  static core::Class c{"box2D.dynamics.joints.B2JointEdge"};
  return c;
}

// An edge lives inside its joint, which the handle keeps alive.
core::Dynamic jointEdgeHandle(B2JointEdge* e) {
  // The end of a list, or an edge with no joint to own it, reads as an empty value.
  if (!e || !e->joint) return core::Dynamic();
  return common::ByName::view(*e->joint, *e);
}

namespace {
}  // namespace

void B2JointEdge::registerClass() {
  using H = common::ValueRef<B2JointEdge>;
  // prev and next have no setter, so a script can walk a list but not relink it.
  core::ClassBuilder<H>(staticClass())
      .constructor([](core::Args) -> core::Ref<core::Object> { return core::make<H>(); })
      .computed(
          "other", [](const H& h) { return h->other; }, [](H& h, B2Body* b) { h->other = b; })
      .computed(
          "joint", [](const H& h) { return h->joint; }, [](H& h, B2Joint* j) { h->joint = j; })
      .computed("prev", [](const H& h) { return jointEdgeHandle(h->prev); })
      .computed("next", [](const H& h) { return jointEdgeHandle(h->next); });
}

}  // namespace box2D::dynamics::joints
