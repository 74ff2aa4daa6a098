/*
 * Exposes contact edges to scripts as handles, so that a list can be walked by name from edge to
 * edge without the script owning any link.
 */
#include "box2D/dynamics/contacts/B2ContactEdge.h"

#include "box2D/common/ByName.h"
#include "box2D/common/ValueRef.h"
#include "box2D/dynamics/B2Body.h"
#include "box2D/dynamics/contacts/B2Contact.h"
#include "core/ClassBuilder.h"

namespace box2D::dynamics::contacts {

core::Class& B2ContactEdge::staticClass() {
  static core::Class c{"box2D.dynamics.contacts.B2ContactEdge"};
  return c;
}

namespace {
// A handle to an edge inside its contact, which it keeps alive; null for no edge.
core::Dynamic handle(B2ContactEdge* edge) {
  if (!edge) return core::Dynamic();
  // The edge is a member of its contact, so the contact is the handle's owner; an edge whose
  // contact is not set must not get here.
  return common::ByName::view(*edge->contact, *edge);
}
}  // namespace

void B2ContactEdge::registerClass() {
  using H = common::ValueRef<B2ContactEdge>;
  // Registered for the handle type, and read-only: these are computed fields without setters.
  core::ClassBuilder<H>(staticClass())
      .computed("other", [](const H& h) { return h.value().other; })
      .computed("contact", [](const H& h) { return h.value().contact; })
      .computed("prev", [](const H& h) { return handle(h.value().prev); })
      .computed("next", [](const H& h) { return handle(h.value().next); });
}

core::Dynamic contactEdgeHandle(B2ContactEdge* edge) { return handle(edge); }

}  // namespace box2D::dynamics::contacts
