/*
 * Makes the four feature numbers of a contact identifier reachable by name in two ways that behave
 * differently. The plain properties and the get_ and set_ methods use the accessors, so a write
 * also updates the owner's key. The underscore names touch the stored number alone.
 */
#include "box2D/collision/Features.h"

#include "box2D/collision/B2ContactID.h"
#include "box2D/common/ByName.h"

namespace box2D::collision {

namespace {
using HFeatures = common::ValueRef<Features>;
}  // namespace

core::Class& Features::staticClass() {
  static core::Class c{"box2D.collision.Features"};
  return c;
}

void Features::registerClass() {
  using H = HFeatures;
  using common::ByName;
  using D = core::Dynamic;
  using A = core::Args;
  // No constructor is bound: a Features needs an owner to point back at, and only B2ContactID can
  // construct one.
  core::ClassBuilder<H> b(staticClass());
  // Writing 3 to referenceEdge changes the number and its byte of the key, while writing 3 to
  // _referenceEdge changes the number and leaves the key describing the old edge. Code that
  // compares keys notices only the first kind of write. The set_ methods also hand the setter's
  // result back to the caller, which the properties discard.
  b.property("referenceEdge", [](const H& h) { return h->get_referenceEdge(); },
             [](H& h, int32_t v) { h->set_referenceEdge(v); })
      .property("incidentEdge", [](const H& h) { return h->get_incidentEdge(); },
                [](H& h, int32_t v) { h->set_incidentEdge(v); })
      .property("incidentVertex", [](const H& h) { return h->get_incidentVertex(); },
                [](H& h, int32_t v) { h->set_incidentVertex(v); })
      .property("flip", [](const H& h) { return h->get_flip(); }, [](H& h, int32_t v) { h->set_flip(v); })
      .dynamicMethod("get_referenceEdge", [](H& h, A) { return D(h->get_referenceEdge()); })
      .dynamicMethod("set_referenceEdge", [](H& h, A a) { return D(h->set_referenceEdge(ByName::integer(a, 0))); })
      .dynamicMethod("get_incidentEdge", [](H& h, A) { return D(h->get_incidentEdge()); })
      .dynamicMethod("set_incidentEdge", [](H& h, A a) { return D(h->set_incidentEdge(ByName::integer(a, 0))); })
      .dynamicMethod("get_incidentVertex", [](H& h, A) { return D(h->get_incidentVertex()); })
      .dynamicMethod("set_incidentVertex", [](H& h, A a) { return D(h->set_incidentVertex(ByName::integer(a, 0))); })
      .dynamicMethod("get_flip", [](H& h, A) { return D(h->get_flip()); })
      .dynamicMethod("set_flip", [](H& h, A a) { return D(h->set_flip(ByName::integer(a, 0))); })
      .computed("_m_id", [](const H& h) { return ByName::view(h, h->owner()); })
      // The stored values themselves: a write here leaves the owner's key as it was.
      .computed("_referenceEdge", [](const H& h) { return h->_referenceEdge; },
                [](H& h, int32_t v) { h->_referenceEdge = v; })
      .computed("_incidentEdge", [](const H& h) { return h->_incidentEdge; },
                [](H& h, int32_t v) { h->_incidentEdge = v; })
      .computed("_incidentVertex", [](const H& h) { return h->_incidentVertex; },
                [](H& h, int32_t v) { h->_incidentVertex = v; })
      .computed("_flip", [](const H& h) { return h->_flip; }, [](H& h, int32_t v) { h->_flip = v; });
}

}  // namespace box2D::collision
