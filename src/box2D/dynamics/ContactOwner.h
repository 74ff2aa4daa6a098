// The seam through which the contact listener reaches the engine's actors, regions and
// terrain: the contact bookkeeping fields an actor carries and the kind test. The actor
// derives from it beside its display base (it is not a second core::Object); bodies and
// fixtures hold their owner as a plain pointer, and an actor destroys its body first.
#pragma once

#include <cstdint>

#include "core/Maps.h"
#include "core/Ref.h"

namespace box2D::dynamics {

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
};

}  // namespace box2D::dynamics
