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
  const std::vector<core::Ref<Mask>>& masks() const { return _masks; }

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
  void detach(Mask& m, bool keepParent);

  std::vector<core::Ref<Mask>> _masks;
  std::vector<core::Ref<Mask>> _temp;
  int32_t _count = 0;
};

}  // namespace com::tessary::models::collision
