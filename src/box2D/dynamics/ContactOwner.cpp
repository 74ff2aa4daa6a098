/*
 * Files contacts, and their collision records, under integer keys on an owner; region contacts use
 * a separate table that carries no count.
 */
#include "box2D/dynamics/ContactOwner.h"

#include "box2D/dynamics/B2ContactListener.h"
#include "box2D/dynamics/contacts/B2Contact.h"

namespace box2D::dynamics {

void ContactOwner::addContactEntry(int32_t key, contacts::B2Contact* contact) {
  if (!contacts) return;
  contacts->set(key, core::Dynamic(static_cast<const core::Object*>(contact)));
  ++contactCount;
}

void ContactOwner::removeContactEntry(int32_t key) {
  if (collisions && collisions->exists(key)) {
    // Fetched before the removal, since the table no longer yields the record afterwards and the
    // hook still needs it.
    const core::Dynamic record = collisions->get(key);
    collisions->remove(key);
    --collisionsCount;
    if (B2ContactListener::freePointsHook && record.asObject()) B2ContactListener::freePointsHook(record.asObject());
  }
  // Runs even when the key had no collision record; contactCount alone drops then.
  if (contacts && contacts->remove(key)) --contactCount;
}

void ContactOwner::addRegionContactEntry(int32_t key, contacts::B2Contact* contact) {
  if (regionContacts) regionContacts->set(key, core::Dynamic(static_cast<const core::Object*>(contact)));
}

void ContactOwner::removeRegionContactEntry(int32_t key) {
  if (regionContacts) regionContacts->remove(key);
}

}  // namespace box2D::dynamics
