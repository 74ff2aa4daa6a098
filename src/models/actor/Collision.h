#pragma once
// The record every collision listener receives: seen from one actor (this
// actor), which actor it touched, on which sides of each, what kind of thing
// each touched, the contact points and the same event seen from the other
// actor (linkedCollision). Also the table of collision responses by pair of
// groups ("sensor" lets a pair pass through each other). Records of simple
// collisions and mirrors come from a static pool; physics-contact records are
// made anew. Points lists a mirror gives up for its twin's are kept as spares. Holds its actors, fixtures and masks; a linked pair shares one
// points list and refers to each other until a record leaves its store.

#include <cstdint>

#include "core/Array.h"
#include "core/Maps.h"
#include "platform/geom/Rectangle.h"

namespace box2D::collision {
class B2Manifold;
}
namespace box2D::dynamics {
class B2Fixture;
namespace contacts {
class B2Contact;
}
}  // namespace box2D::dynamics
namespace com::tessary::models {
class Actor;
namespace collision {
class Mask;
}
}  // namespace com::tessary::models

namespace com::tessary::models::actor {

class Collision : public core::Object {
  DD_OBJECT(Collision)

 public:
  Collision();
  ~Collision() override;

  bool thisFromTop = false;
  bool thisFromLeft = false;
  bool thisFromBottom = false;
  bool thisFromRight = false;
  bool thisCollidedWithActor = false;
  bool thisCollidedWithTile = false;
  bool thisCollidedWithSensor = false;
  bool thisCollidedWithTerrain = false;
  bool otherFromTop = false;
  bool otherFromLeft = false;
  bool otherFromBottom = false;
  bool otherFromRight = false;
  bool otherCollidedWithActor = false;
  bool otherCollidedWithTile = false;
  bool otherCollidedWithSensor = false;
  bool otherCollidedWithTerrain = false;
  // CollisionPoint values; shared with the linked record.
  core::Ref<core::Array> points;
  core::Ref<Actor> thisActor;
  core::Ref<Actor> otherActor;
  core::Ref<box2D::dynamics::B2Fixture> thisShape;
  core::Ref<box2D::dynamics::B2Fixture> otherShape;
  core::Ref<Actor> actorA;
  core::Ref<Actor> actorB;
  core::Ref<collision::Mask> maskA;
  core::Ref<collision::Mask> maskB;
  int32_t groupA = 0;
  int32_t groupB = 0;
  platform::geom::Rectangle bounds;
  bool useBounds = false;
  bool remove = false;
  bool solidCollision = false;
  core::Ref<Collision> linkedCollision;

  // Cleared records waiting for reuse.
  static core::Ref<core::Array> recycledCollisions;
  // Group to (group to response text).
  static core::Ref<core::IntMap> collisionResponses;

  // Empties points (not into the point pool), clears the flags, references
  // and bounds; groupA and groupB stay.
  void clear();
  // Fills other as this record seen from the other actor and links the two;
  // returns other (null for null).
  Collision* switchData(Collision* other);
  // Gives the points back to their pool, last to first.
  void freePoints();

  // A cleared record from the pool, or a new one; a dry pool is refilled by
  // half of the records it has made so far.
  static core::Ref<Collision> get();
  static void recycle(Collision* record);
  // Recycles a record that only `held` references hold (the caller's) and
  // that links to nothing, so no one can see it again; its points list is
  // emptied only when no other record shares it, else an empty shared list is
  // swapped for a spare one. Returns whether it went to the pool.
  static bool recycleUnseen(const core::Ref<Collision>& record, int32_t held);
  // first and second: an actor type (its group) or a group (its ID); any
  // other value files under -1.
  static void addResponse(const core::Dynamic& first, const core::Dynamic& second, const std::string& response);
  // The response stored for the pair, or null.
  static const core::Dynamic* response(int32_t group1, int32_t group2);
  // The physics world's check before solving: a "sensor" pair is left unsolved.
  static void preSolve(box2D::dynamics::contacts::B2Contact* contact, const box2D::collision::B2Manifold* manifold);
  static void resetStatics();
};

}  // namespace com::tessary::models::actor
