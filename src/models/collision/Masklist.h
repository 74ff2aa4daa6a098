#pragma once
// The shape of an actor in the simple collision mode: the hitboxes of one
// animation, tested member by member. A member is filtered by the game's
// collision map, the member that hits is remembered, and the groups the
// members collide with gather in collideTypes, which tells the actor's moves
// which groups to probe. Its own box fields hold the members' bounds relative
// to the parent. Owns its members; each refers back by a plain pointer.

#include <cstdint>
#include <vector>

#include "core/Array.h"
#include "models/collision/Hitbox.h"

namespace com::tessary::models::collision {

class Masklist : public Hitbox {
  DD_OBJECT(Masklist)

 public:
  Masklist(const std::vector<core::Ref<Mask>>& masks, Actor* parent);
  ~Masklist() override;

  int32_t get_count() const { return _count; }
  // The members. Scripts reach this list itself, so an entry may be null or
  // of another class: the walks pass over entries that are no masks (the
  // bounds over those that are no hitboxes).
  const core::Array& masks() const { return *_masks; }

  // Appends a hitbox kind (a bare mask or null adds nothing) and returns it.
  Mask* add(Mask* mask);
  // Takes out every occurrence (list and parent cleared); a non-member is
  // returned unchanged.
  Mask* remove(Mask* mask);
  // Removes the member at index modulo the count, its parent kept; a
  // negative remainder or an empty list removes nothing.
  void removeAt(int32_t index = 0);
  void removeAll();
  // The member at index modulo the count; null for a negative remainder or
  // an empty list.
  Mask* getMask(int32_t index = 0) const;

  void assignTo(Actor* actor) override;
  void update() override;
  bool collide(Mask& other) override;
  bool collideMasklist(Masklist& other) override;

 private:
  // The member's group once -1000 (the parent's group) is resolved.
  static int32_t resolveGroup(Mask& m);
  // Whether mask is this list or a list above it.
  bool holdsOrIs(const Mask* mask) const;
  void detach(Mask& m, bool keepParent);

  friend class Mask;

  core::Ref<core::Array> _masks = core::make<core::Array>();
  core::Ref<core::Array> _temp = core::make<core::Array>();
  int32_t _count = 0;
  // The masks whose list is this one (kept by Mask::setList), members or
  // not: a member taken out of _masks by name still names this list.
  std::vector<Mask*> linked_;
};

}  // namespace com::tessary::models::collision
