// Turns the broad phase's overlapping fixture pairs into contacts, keeps the world's
// contact list and the bodies' contact-edge lists, updates every contact once per step
// and destroys the ones no longer wanted. One per world. Owns the broad phase and the
// contact factory (and so every pooled contact); refers to its world, whose list owns
// the live contacts.
#pragma once

#include <cstdint>

#include "box2D/collision/IContactManager.h"
#include "box2D/dynamics/contacts/B2ContactFactory.h"
#include "core/Dynamic.h"
#include "core/Object.h"
#include "core/Ref.h"

namespace box2D::collision {
class B2DynamicTreeBroadPhase;
}

namespace box2D::dynamics {

namespace contacts {
class B2Contact;
}
class B2ContactFilter;
class B2ContactListener;
class B2Fixture;
class B2World;

class B2ContactManager : public core::Object, public collision::IContactManager {
  DD_OBJECT(B2ContactManager)

 public:
  B2World* m_world = nullptr;
  core::Ref<collision::B2DynamicTreeBroadPhase> m_broadPhase;
  // Installed objects are kept but never consulted: the filter and listener rules are fixed.
  core::Ref<B2ContactFilter> m_contactFilter;
  core::Ref<B2ContactListener> m_contactListener;
  contacts::B2ContactFactory m_contactFactory;
  core::Dynamic m_allocator;  // read by nothing; kept for scripts
  uint64_t m_contactsCreated = 0;  // numbers the contacts in order of creation

  B2ContactManager();
  ~B2ContactManager() override;

  // A new contact for two fixtures that may touch and have none yet.
  void addPair(core::Object* fixtureA, core::Object* fixtureB) override;
  void addPair(B2Fixture* fixtureA, B2Fixture* fixtureB);
  void findNewContacts();
  // Whether a fixture may take part in a contact of this manager's world.
  bool pairable(const B2Fixture* f) const;
  B2World& world() const;
  // Unlinks and pools one contact, reporting the end of a touching one.
  void destroy(contacts::B2Contact* contact);
  // Re-filters flagged contacts, drops pairs whose fat boxes separated, updates the rest.
  void collide();
};

}  // namespace box2D::dynamics
