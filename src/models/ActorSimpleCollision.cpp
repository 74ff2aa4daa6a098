// Collision in the simple mode: probes of the actor's mask at a trial
// position against the masks of a group's actors, the records made of what
// a move hit (with a mirror for the other actor), the store that keeps one
// record per pair, and the helpers that place a mover against an obstacle.
#include <algorithm>
#include <cmath>

#include "box2D/dynamics/B2Body.h"
#include "engine/Engine.h"
#include "models/Actor.h"
#include "models/ActorCasts.h"
#include "models/GameModel.h"
#include "models/PhysicsMode.h"
#include "models/Region.h"
#include "models/actor/Collision.h"
#include "models/actor/Group.h"
#include "models/collision/Hitbox.h"
#include "models/collision/Mask.h"
#include "utils/Utils.h"

namespace com::tessary::models {

using actor::Collision;
using core::Dynamic;
using core::Ref;

namespace {

// Edges that only touch count as overlapping; NaN overlaps nothing.
bool boxesMeet(const Actor& a, const Actor& e) {
  // A box at colX 0 with cacheWidth 32 meets one at colX 32, but not one at 33.
  return e.colX <= a.colX + a.cacheWidth && e.colY <= a.colY + a.cacheHeight && a.colX <= e.colX + e.cacheWidth &&
         a.colY <= e.colY + e.cacheHeight;
}

// The probe frame: the actor stands at (x, y) while the probe runs.
class AtTrial {
 public:
  // The real position is parked in _x and _y of the actor, so two frames must not be nested on one
  // actor: the inner one would overwrite the saved position. The place callback runs after the
  // trial coordinates are set, so that what it computes belongs to them.
  AtTrial(Actor& a, double x, double y, void (*place)(Actor&)) : a_(a), place_(place) {
    a._x = a.realX;
    a._y = a.realY;
    a.realX = x;
    a.realY = y;
    place_(a);
  }
  // Restores on each way out of the scope, early returns included. Placing again is needed because
  // the box still stands at the trial position after the coordinates are put back.
  ~AtTrial() {
    a_.realX = a_._x;
    a_.realY = a_._y;
    place_(a_);
  }

 private:
  Actor& a_;
  void (*place_)(Actor&);
};

// In normal physics the body's group wins over the actor's own. Both sides of a contact go through
// this rule before the response lookup in fillCollisionInfo.
int32_t collisionGroup(const Actor& a) {
  if (a.physicsMode != PhysicsMode::NORMAL_PHYSICS || !a.body) return a.groupID;
  return a.body->groupID;
}

}  // namespace

// Gives the group's live list without ownership. The result is null when there is no engine, no
// group table or no such group, and the probes take that as nothing hit.
core::Array* Actor::probeGroup(int32_t group) const {
  if (!engine || !engine->groups) return nullptr;
  const Dynamic* found = engine->groups->table().find(group);
  auto* g = found ? fastAs<actor::Group>(*found) : nullptr;
  return g ? g->list.get() : nullptr;
}

// The boxes must already meet, because two actors without masks count as a hit on that alone. If
// just one side has a mask, it is tested against the other's HITBOX, and without a HITBOX there is
// no hit. hitMask is written on a miss too, so it means something only when the result is true.
bool Actor::probeHit(Actor& e, collision::Mask*& hitMask) {
  if (_mask) {
    collision::Mask* m = e._mask ? e._mask.get() : e.HITBOX.get();
    hitMask = m;
    return m && _mask->collide(*m);
  }
  if (!e._mask) {
    hitMask = nullptr;
    return true;
  }
  hitMask = e._mask.get();
  return HITBOX && e._mask->collide(*HITBOX);
}

// The first hit in list order wins, not the nearest. On a miss colMask keeps its earlier value.
Actor* Actor::collide(int32_t group, double x, double y) {
  core::Array* list = probeGroup(group);
  if (!list) return nullptr;
  AtTrial trial(*this, x, y, [](Actor& a) { a.placeBox(); });
  for (size_t i = 0; i < list->size(); ++i) {
    auto* e = fastAs<Actor>((*list)[i]);
    // A removed actor stays listed in its group, but is out of play.
    if (!e || e->recycled || e->destroyed) continue;
    // The cheap box test comes before the mask test. The actor may be a member of the group it
    // probes, so it has to skip itself.
    if (!boxesMeet(*this, *e) || !e->collidable || e == this) continue;
    collision::Mask* m = nullptr;
    if (probeHit(*e, m)) {
      // This clears colMask when neither actor has a mask.
      colMask = Ref<collision::Mask>(m);
      return e;
    }
  }
  return nullptr;
}

// Appends the hits of one group to whatever the list already holds, without touching colMask. An
// actor already in the list is not added again, so several groups or trial positions can share one
// list.
void Actor::collideInto(int32_t group, double x, double y, core::Array* into) {
  core::Array* list = probeGroup(group);
  if (!list || !into) return;
  AtTrial trial(*this, x, y, [](Actor& a) { a.placeBox(); });
  for (size_t i = 0; i < list->size(); ++i) {
    auto* e = fastAs<Actor>((*list)[i]);
    if (!e || e->recycled || e->destroyed) continue;
    if (!boxesMeet(*this, *e) || !e->collidable || e == this) continue;
    collision::Mask* m = nullptr;
    if (probeHit(*e, m) && !utils::Utils::contains(into, Dynamic(static_cast<const core::Object*>(e))))
      into->push(Dynamic(static_cast<const core::Object*>(e)));
  }
}

// Gathers into collidedList, where getAllCollisionInfo later picks the hits up; the regions group
// is left out. The result is the last actor newly added. With A already listed, hitting A and B
// returns B, while hitting A alone returns null.
Actor* Actor::collideTypes(const std::vector<int32_t>& groupIDs, double x, double y) {
  if (!collidedList) return nullptr;
  const size_t n = collidedList->size();
  for (int32_t id : groupIDs)
    if (id != GameModel::REGIONS_GROUP_ID) collideInto(id, x, y, collidedList.get());
  return collidedList->size() > n ? collidedList->items().back().as<Actor>() : nullptr;
}

// Tests one known actor without searching a group. Both sides must be collidable, and neither
// colMask nor collidedList changes.
Actor* Actor::collideWith(Actor* other, double x, double y) {
  if (!other || other->destroyed) return nullptr;
  AtTrial trial(*this, x, y, [](Actor& a) { a.placeBox(); });
  if (!boxesMeet(*this, *other) || !collidable || !other->collidable) return nullptr;
  collision::Mask* m = nullptr;
  return probeHit(*other, m) ? other : nullptr;
}

// ---- records ----

Collision* Actor::getAllCollisionInfo(double dx, double dy) {
  Collision* result = nullptr;
  if (!collidedList || !simpleCollisions) return nullptr;
  // listChecked outlives the call, so a later call handles only the actors appended since the last
  // one.
  while (listChecked < static_cast<int32_t>(collidedList->size())) {
    Ref<Actor> other = fastAsRef<Actor>((*collidedList)[static_cast<size_t>(listChecked)]);
    ++listChecked;
    if (!other) continue;
    Ref<Collision> record = Collision::get();
    // The list holds actors without their masks, so colMask is set anew for each one before
    // fillCollisionInfo reads it as the other side's mask.
    colMask = other->_mask;
    fillCollisionInfo(record.get(), other.get(), dx, dy);
    // A region only learns that the actor is inside; no record is kept.
    if (fastDownAs<Region, Actor>(other.get())) {
      Collision::recycle(record.get());
      continue;
    }
    addCollision(record.get());
    // A record that already has a link gets no second mirror, which would show the other actor the
    // same contact twice.
    if (!record->linkedCollision) {
      Ref<Collision> mirror = Collision::get();
      record->switchData(mirror.get());
      other->addCollision(mirror.get());
    }
    // The last solid record is returned, or null if there was none. The pointer is borrowed; the
    // reference in simpleCollisions keeps the record alive.
    if (record->solidCollision) result = record.get();
  }
  return result;
}

// Expects colMask to be the other actor's mask. For a region it only registers this actor and
// leaves the record unfilled.
void Actor::fillCollisionInfo(Collision* record, Actor* other, double dx, double dy) {
  if (!record || !other) return;
  if (auto* region = fastDownAs<Region, Actor>(other)) {
    region->addActor(this);
    return;
  }
  record->actorA = record->thisActor = Ref<Actor>(this);
  record->actorB = record->otherActor = Ref<Actor>(other);
  record->maskA = _mask;
  record->maskB = colMask;
  // Without a response entry for the two groups, both masks must exist and be solid for a solid
  // contact.
  const bool solidA = _mask && _mask->solid, solidB = colMask && colMask->solid;
  record->solidCollision = solidA && solidB;
  collision::Mask* part = _mask ? _mask->lastCheckedMask : nullptr;
  record->groupA = part ? part->groupID : 0;
  record->groupB = part ? part->lastColID : 0;

  bool sensor = !solidB;
  // A response entry overrides the masks: "sensor" makes the contact non-solid even between two
  // solid masks, and any other value makes it solid.
  if (const Dynamic* response = Collision::response(collisionGroup(*this), collisionGroup(*other))) {
    sensor = response->isString() && response->asString() == "sensor";
    record->solidCollision = !sensor;
  }
  if (colMask) {
    record->useBounds = true;
    record->bounds = colMask->lastBounds;
  }
  // Against a tile the side follows from the sign of the motion, so dx = 3 means a hit on this
  // actor's right. Against other actors the box corners are compared.
  const bool tile = other->ID == UNNAMED_ID;
  // The other actor is hit on the side that faces this one, the mirror of
  // this actor's side. Boxes at the same x (or y), and a motion that is not a
  // number against the tile grid, give neither actor a side; negating this
  // actor's flags would have the other one hit from both sides at once.
  if (dx != 0) {
    record->thisFromLeft = tile ? dx < 0 : other->colX < colX;
    record->thisFromRight = tile ? dx > 0 : other->colX > colX;
    record->otherFromLeft = record->thisFromRight;
    record->otherFromRight = record->thisFromLeft;
    record->thisFromTop = record->thisFromBottom = record->otherFromTop = record->otherFromBottom = false;
  }
  // This block runs second and clears the left and right flags, so with both dx and dy non-zero
  // only the vertical side is reported.
  if (dy != 0) {
    record->thisFromTop = tile ? dy < 0 : other->colY < colY;
    record->thisFromBottom = tile ? dy > 0 : other->colY > colY;
    record->otherFromTop = record->thisFromBottom;
    record->otherFromBottom = record->thisFromTop;
    record->thisFromLeft = record->thisFromRight = record->otherFromLeft = record->otherFromRight = false;
  }
  record->thisCollidedWithActor = true;
  record->thisCollidedWithTile = tile;
  record->thisCollidedWithSensor = sensor;
  record->thisCollidedWithTerrain = false;
  record->otherCollidedWithActor = true;
  record->otherCollidedWithTile = ID == UNNAMED_ID;
  record->otherCollidedWithSensor = !solidA;
  record->otherCollidedWithTerrain = false;
}

// Returns the key of the first stored record with the same two masks in either order, or -1 if
// there is none.
int32_t Actor::alreadyCollided(Collision* record) const {
  if (!record || !simpleCollisions) return -1;
  for (auto& entry : *simpleCollisions) {
    auto* c = fastAs<Collision>(entry.second);
    if (!c) continue;
    const bool samePair = (c->maskA == record->maskA && c->maskB == record->maskB) ||
                          (c->maskA == record->maskB && c->maskB == record->maskA);
    if (!samePair) continue;
    const bool tileMask = (c->maskA && c->maskA->groupID == GameModel::TERRAIN_GROUP_ID) ||
                          (c->maskB && c->maskB->groupID == GameModel::TERRAIN_GROUP_ID);
    // A solid contact with a terrain mask must also match in axis. An actor standing on a floor
    // and pushing a wall of the same mask thus keeps two records.
    if (!c->solidCollision || !tileMask) return entry.first;
    if ((c->thisFromLeft || c->thisFromRight) && (record->thisFromLeft || record->thisFromRight)) return entry.first;
    if ((c->thisFromTop || c->thisFromBottom) && (record->thisFromTop || record->thisFromBottom)) return entry.first;
  }
  return -1;
}

Collision* Actor::addCollision(Collision* record) {
  if (!record || !simpleCollisions) return record;
  // Holds the record while table entries are changed and the old record is recycled.
  const Ref<Collision> keep(record);
  const int32_t key = alreadyCollided(record);
  if (key == -1) {
    simpleCollisions->remove(collisionsCount);
    simpleCollisions->set(collisionsCount, Dynamic(keep));
    ++collisionsCount;
    return record;
  }
  Ref<Collision> old = fastAsRef<Collision>(simpleCollisions->get(key));
  // The old record's mirror is refilled from the new record, so the other actor's entry stays in
  // use. Its removal mark is lifted because the contact still exists.
  if (old && old->linkedCollision) {
    Ref<Collision> mirror = old->linkedCollision;
    record->switchData(mirror.get());
    mirror->remove = false;
  }
  record->remove = false;
  // Adding the stored record a second time must not recycle the very object that is stored again
  // below.
  if (old && old != keep) Collision::recycle(old.get());
  // Replaced in place under its key (a warm step allocates no table entry).
  simpleCollisions->set(key, Dynamic(keep));
  return record;
}

// Only marks the records and their mirrors. addCollision lifts the mark from contacts that are hit
// again, so the marks that remain belong to contacts that ended.
void Actor::clearCollisionInfoList() {
  if (collisionsCount < 1 || !simpleCollisions) return;
  for (auto& entry : *simpleCollisions)
    if (auto* c = fastAs<Collision>(entry.second)) {
      c->remove = true;
      if (c->linkedCollision) c->linkedCollision->remove = true;
    }
}

// List and cursor must be reset together; a cursor left at 3 would skip the first three new
// entries.
void Actor::clearCollidedList() {
  if (collidedList)
    while (!collidedList->empty()) collidedList->pop();
  listChecked = 0;
}

// Distance from the box centre to the right edge (forward) or left edge of the hitbox last
// checked. With cacheWidth 32 and a hitbox at 4 that is 20 wide, forward gives 16 - (32 - 24) = 8
// and backward gives 16 - 4 = 12. Without a hitbox it is half the box.
double Actor::adjustByWidth(bool forward) const {
  const collision::Hitbox* h = _mask ? fastDownAs<collision::Hitbox, collision::Mask>(_mask->lastCheckedMask) : nullptr;
  if (!h) return 0.5 * cacheWidth;
  return forward ? 0.5 * cacheWidth - (cacheWidth - (h->_x + h->_width)) : 0.5 * cacheWidth - h->_x;
}

// The vertical twin of adjustByWidth: forward is the bottom edge.
double Actor::adjustByHeight(bool forward) const {
  const collision::Hitbox* h = _mask ? fastDownAs<collision::Hitbox, collision::Mask>(_mask->lastCheckedMask) : nullptr;
  if (!h) return 0.5 * cacheHeight;
  return forward ? 0.5 * cacheHeight - (cacheHeight - (h->_y + h->_height)) : 0.5 * cacheHeight - h->_y;
}

// The target is in terms of realX and realY, not the top left corner that setXY takes.
void Actor::moveActorTo(double x, double y, bool noCollision, bool alwaysStep) {
  moveActorBy(x - realX, y - realY, noCollision, alwaysStep);
}

// The step has the length given by distance: an offset of (3, 4) with distance 10 becomes (6, 8).
// At the target itself there is no direction, so the step stays zero. _point receives the step.
void Actor::moveActorTowards(double x, double y, double distance, bool noCollision, bool alwaysStep) {
  double px = x - realX, py = y - realY;
  if (px != 0 || py != 0) {
    platform::geom::Point p(px, py);
    p.normalize(distance);
    px = p.x;
    py = p.y;
  }
  if (_point) _point->setTo(px, py);
  moveActorBy(px, py, noCollision, alwaysStep);
}

}  // namespace com::tessary::models
