// The collision-group filter: which two fixtures may touch, by their groups (-1000 takes
// the body's group; -1 touches nothing; -2, the regions, touches all but -1 and Terrain 1)
// and the game model's collision map. Fixed rules: the operations are static and an
// installed filter object is never consulted. Refers to the map, which the game model
// owns, sets when it builds the map and clears on reset.
#pragma once

#include <cstdint>
#include <vector>

#include "core/Object.h"
#include "core/Ref.h"

namespace box2D::dynamics {

class B2Fixture;

class B2ContactFilter : public core::Object {
  DD_OBJECT(B2ContactFilter)

 public:
  using CollisionMap = std::vector<std::vector<bool>>;

  // Row per group identifier from 0, symmetric; null while the game model has none.
  static const CollisionMap* collisionMap;
  static core::Ref<B2ContactFilter> b2_defaultFilter;

  // Groups outside the map (either index), and negative groups other than -1, -2 and
  // -1000, never collide.
  static bool shouldCollide(const B2Fixture* fixtureA, const B2Fixture* fixtureB);
  // True without user data; else the user data must be a fixture.
  static bool rayCollide(const core::Object* userData, const B2Fixture* fixture);
};

}  // namespace box2D::dynamics
