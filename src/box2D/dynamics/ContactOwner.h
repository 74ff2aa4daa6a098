// The seam through which the contact listener reaches the engine's actors, regions and
// terrain: the contact bookkeeping fields an actor carries and the kind test. The actor
// derives from it beside its display base (it is not a second core::Object); bodies and
// fixtures hold their owner as a plain pointer, and an actor destroys its body first.
#pragma once

#include <cstdint>

#include "core/Maps.h"
#include "core/Ref.h"

namespace box2D::dynamics {

namespace contacts {
class B2Contact;
}

class ContactOwner {
 public:
  enum class Kind { Plain, Region, Terrain };

  int32_t ID = 0;         // -1: an actor that regions ignore
  bool recycled = false;  // set while the actor goes back into its type's pool
  core::Ref<core::IntMap> contacts;        // contact key -> contact; null once destroyed
  core::Ref<core::IntMap> regionContacts;  // contact key -> contact
  core::Ref<core::IntMap> collisions;      // contact key -> collision record
  int32_t contactCount = 0;
  int32_t collisionsCount = 0;

  ContactOwner() = default;
  ContactOwner(const ContactOwner&) = default;
  ContactOwner& operator=(const ContactOwner&) = default;
  virtual ~ContactOwner() = default;

  // Region and Terrain override this, so their subclasses count as their kind.
  virtual Kind contactOwnerKind() const { return Kind::Plain; }
  // A region is told when an actor enters or leaves it; other kinds ignore this.
  virtual void addActor(ContactOwner* actor) { (void)actor; }
  virtual void removeActor(ContactOwner* actor) { (void)actor; }

  // The contact bookkeeping the contact listener applies to an owner (and the
  // owner's own operations of the same names). A missing table is left alone.
  // Registers the contact under its key; the count rises on every call.
  void addContactEntry(int32_t key, contacts::B2Contact* contact);
  // Drops the key's collision record (its points back to their pool) and the
  // contact, lowering each count for an entry found.
  void removeContactEntry(int32_t key);
  void addRegionContactEntry(int32_t key, contacts::B2Contact* contact);
  void removeRegionContactEntry(int32_t key);
};

}  // namespace box2D::dynamics
