// Collision records from physics contacts: the contact bookkeeping of the
// world's listener, the records made and refreshed from each contact's
// manifold, and their dispatch to the actor's own listeners and the engine.
#include "box2D/collision/B2Manifold.h"
#include "box2D/dynamics/B2Body.h"
#include "box2D/dynamics/B2Fixture.h"
#include "box2D/dynamics/contacts/B2Contact.h"
#include "engine/Engine.h"
#include "models/Actor.h"
#include "models/ActorCasts.h"
#include "models/GameModel.h"
#include "models/actor/Collision.h"
#include "models/actor/CollisionPoint.h"

namespace com::tessary::models {

using box2D::dynamics::B2Body;
using box2D::dynamics::B2Fixture;
using box2D::dynamics::contacts::B2Contact;
using core::Dynamic;
using core::Ref;

namespace {

Actor* ownerOf(const B2Fixture* f) { return f ? fastOwnerAs<Actor>(f->getUserData()) : nullptr; }

bool ordinary(const Actor& a) {
  return a.groupID != GameModel::REGIONS_GROUP_ID && a.groupID != GameModel::TERRAIN_GROUP_ID && !a.isTerrainRegion;
}

// The side flags of one point, seen from the owner of body b.
void sides(const B2Body* b, const B2Fixture* fa, const B2Fixture* fb, double nx, double ny, bool& top, bool& left,
           bool& bottom, bool& right) {
  if (!b) return;
  if (fa && fa->getBody() == b) {
    bottom |= ny > 0, top |= ny < 0, left |= nx < 0, right |= nx > 0;
  } else if (fb && fb->getBody() == b) {
    bottom |= ny < 0, top |= ny > 0, left |= nx > 0, right |= nx < 0;
  }
}

}  // namespace

// Empty contact and record tables. Their keys come and go with every contact
// made and lost, so each starts with room for a few at once: an actor at its
// usual number of contacts fills them, and the keys of a walk over them,
// without growing. At a level's busiest place an actor meets more than eight
// fixtures at once, so its contacts and the walk's keys get twice the room.
void Actor::newContactTables() {
  constexpr size_t kRoom = 8;
  for (Ref<core::IntMap>* table : {&contacts, &regionContacts, &collisions, &simpleCollisions}) {
    *table = core::make<core::IntMap>();
    (*table)->table().reserve(table == &contacts ? 2 * kRoom : kRoom);
  }
  walkKeys_.reserve(2 * kRoom);
  contactCount = collisionsCount = 0;
}

// ---- bookkeeping ----

void Actor::addContact(B2Contact* contact) {
  if (contact) addContactEntry(contact->key, contact);
}
void Actor::removeContact(B2Contact* contact) {
  if (contact) removeContactEntry(contact->key);
}
void Actor::addRegionContact(B2Contact* contact) {
  if (contact) addRegionContactEntry(contact->key, contact);
}
void Actor::removeRegionContact(B2Contact* contact) {
  if (contact) removeRegionContactEntry(contact->key);
}

// ---- records ----

void Actor::makeRecord(B2Contact* contact, int32_t key) {
  B2Fixture* fa = contact->getFixtureA();
  B2Fixture* fb = contact->getFixtureB();
  Actor* a = ownerOf(fa);
  Actor* b = ownerOf(fb);
  const bool mineIsA = a == this;
  Actor* other = mineIsA ? b : a;
  B2Fixture* thisShape = mineIsA ? fa : fb;
  B2Fixture* otherShape = mineIsA ? fb : fa;

  // A pooled record is cleared but for its groups, which a record of a
  // physics contact leaves at 0.
  Ref<actor::Collision> record = actor::Collision::get();
  record->groupA = record->groupB = 0;
  record->otherActor = Ref<Actor>(other);
  record->otherShape = Ref<B2Fixture>(otherShape);
  record->thisActor = Ref<Actor>(this);
  record->thisShape = Ref<B2Fixture>(thisShape);
  record->actorA = Ref<Actor>(a);
  record->actorB = Ref<Actor>(b);
  collisions->set(key, Dynamic(record));
  ++collisionsCount;

  // Exactly the contact's own points: a point on an axis is a point, and a
  // contact without points takes nothing left in the shared manifold.
  const bool sensor = thisShape && thisShape->isSensor();
  const int32_t count = contact->getManifold() ? contact->getManifold()->pointCount() : 0;
  if (count > 0 && !sensor) {
    if (!manifold) manifold = core::make<box2D::common::ValueRef<box2D::collision::B2WorldManifold>>();
    auto& m = manifold->value();
    contact->getWorldManifold(m);
    const double nx = m.m_normal.x, ny = m.m_normal.y;
    for (int32_t i = 0; i < count; ++i) {
      record->points->push(Dynamic(actor::CollisionPoint::get(m.m_points[i].x, m.m_points[i].y, nx, ny)));
      sides(body.get(), fa, fb, nx, ny, record->thisFromTop, record->thisFromLeft, record->thisFromBottom,
            record->thisFromRight);
      sides(other ? other->body.get() : nullptr, fa, fb, nx, ny, record->otherFromTop, record->otherFromLeft,
            record->otherFromBottom, record->otherFromRight);
    }
  }
  if (other) {
    record->thisCollidedWithActor = ordinary(*other);
    record->thisCollidedWithTerrain = other->isTerrainRegion;
    record->thisCollidedWithTile = other->groupID == GameModel::TERRAIN_GROUP_ID;
  }
  record->otherCollidedWithActor = ordinary(*this);
  record->otherCollidedWithTerrain = isTerrainRegion;
  record->otherCollidedWithTile = groupID == GameModel::TERRAIN_GROUP_ID;
  record->thisCollidedWithSensor = otherShape && otherShape->isSensor();
  record->otherCollidedWithSensor = sensor;
}

void Actor::refreshRecord(actor::Collision& record, B2Contact* contact) {
  auto& points = record.points->items();
  size_t n = 0;
  const int32_t count = contact->getManifold() ? contact->getManifold()->pointCount() : 0;
  if (count > 0) {
    if (!manifold) manifold = core::make<box2D::common::ValueRef<box2D::collision::B2WorldManifold>>();
    auto& m = manifold->value();
    contact->getWorldManifold(m);
    for (int32_t i = 0; i < count; ++i, ++n) {
      const double x = m.m_points[i].x, y = m.m_points[i].y;
      if (n < points.size()) {
        if (auto* p = fastAs<actor::CollisionPoint>(points[n])) {
          p->x = x, p->y = y, p->normalX = m.m_normal.x, p->normalY = m.m_normal.y;
          continue;
        }
        points[n] = Dynamic(actor::CollisionPoint::get(x, y, m.m_normal.x, m.m_normal.y));
      } else {
        points.emplace_back(actor::CollisionPoint::get(x, y, m.m_normal.x, m.m_normal.y));
      }
    }
  }
  while (points.size() > n) {
    Dynamic p = std::move(points.back());
    points.pop_back();
    actor::CollisionPoint::free(p.as<actor::CollisionPoint>());
  }
}

void Actor::handleCollisions() {
  if (contactCount > 0 && contacts && collisions) {
    for (auto& entry : *contacts) {
      auto* contact = entry.second.as<B2Contact>();
      if (!contact) continue;
      const int32_t key = contact->key;
      const Dynamic* stored = collisions->table().find(key);
      if (auto* record = stored ? fastAs<actor::Collision>(*stored) : nullptr)
        refreshRecord(*record, contact);
      else
        makeRecord(contact, key);
    }
  }
  if (collisionsCount > 0 && collisions) dispatchRecords(*collisions, false);
}

void Actor::dispatchRecords(core::IntMap& table, bool simple) {
  // The keys are taken first: a listener may remove and add records (a
  // re-added key would be walked again), rebuild the table or drop it.
  std::vector<int32_t> local;
  std::vector<int32_t>& keys = walking_ ? local : walkKeys_;
  keys.clear();
  for (auto& entry : table) keys.push_back(entry.first);
  const Ref<Actor> self(this);
  struct Walk {
    bool& flag;
    bool was;
    ~Walk() { flag = was; }
  } walk{walking_, walking_};
  walking_ = true;
  for (int32_t key : keys) {
    core::IntMap* current = simple ? simpleCollisions.get() : collisions.get();
    if (current != &table) break;
    const Dynamic* stored = table.table().find(key);
    Ref<actor::Collision> record = stored ? fastAsRef<actor::Collision>(*stored) : nullptr;
    if (!record || !record->thisActor || !record->otherActor) continue;
    if (simple) {
      if (record->remove) continue;
    } else if (!record->thisActor->handlesCollisions || !record->otherActor->handlesCollisions) {
      continue;
    }
    lastCollided = record->otherActor;
    Ref<core::Array> listeners = collisionListeners;
    Engine::invokeListeners2(listeners.get(), Dynamic(record));
    if (engine) engine->handleCollision(this, record.get());
  }
}

}  // namespace com::tessary::models
