// The contact kind of two polygon fixtures: the polygon-polygon narrow phase. Adds no fields; pooled and reused by the contact factory.
#pragma once

#include "box2D/dynamics/contacts/B2Contact.h"

namespace box2D::dynamics::contacts {

class B2PolygonContact : public B2Contact {
  DD_OBJECT(B2PolygonContact)

 public:
  static core::Ref<B2Contact> create() { return core::make<B2PolygonContact>(); }
  static void destroy(B2Contact* contact) { (void)contact; }

  void reset(B2Fixture* fixtureA, B2Fixture* fixtureB) override;
  void evaluate() override;
};

}  // namespace box2D::dynamics::contacts
