/*
 * Pools collision records, mirrors them for the second party of a contact and looks up how two
 * groups respond to each other. A record is taken with get, may be paired with a mirror by
 * switchData so that each side reads itself as "this", and goes back through recycle or
 * recycleUnseen. The pool, the count of records made, the spare lists and the response table are
 * static state that resetStatics renews together. preSolve consults only the response table, not
 * the records.
 */
#include "models/actor/Collision.h"

#include <algorithm>
#include <vector>

#include "box2D/common/B2Settings.h"
#include "box2D/dynamics/B2Body.h"
#include "box2D/dynamics/B2Fixture.h"
#include "box2D/dynamics/contacts/B2Contact.h"
#include "core/ClassBuilder.h"
#include "models/Actor.h"
#include "models/ActorCasts.h"
#include "models/actor/ActorType.h"
#include "models/actor/CollisionPoint.h"
#include "models/actor/Group.h"
#include "models/collision/Mask.h"

namespace com::tessary::models::actor {

DD_DEFINE_CLASS(Collision, "com.tessary.models.actor.Collision")

core::Ref<core::Array> Collision::recycledCollisions = core::make<core::Array>();
// Two levels: group, then other group, then the response text.
core::Ref<core::IntMap> Collision::collisionResponses = core::make<core::IntMap>();

namespace {
// The records get() has made: the pool's size when all are back.
size_t& pooledRecords() {
  // Goes up until resetStatics; a record that is dropped instead of recycled still counts.
  static size_t made = 0;
  return made;
}

// Empty points lists waiting for a record; bounded, and reserved up front so
// that keeping one never allocates.
constexpr size_t kSpareLists = 256;
std::vector<core::Ref<core::Array>>& spareLists() {
  static std::vector<core::Ref<core::Array>> lists = [] {
    std::vector<core::Ref<core::Array>> v;
    v.reserve(kSpareLists);
    return v;
  }();
  return lists;
}
// Lists must come in empty, since recycleUnseen hands them on as they are. Beyond the limit the
// list is let go when the parameter ends.
void keepSpare(core::Ref<core::Array> list) {
  if (spareLists().size() < kSpareLists) spareLists().push_back(std::move(list));
}
}  // namespace

// Room for a manifold's points from the start: a pooled record takes the points
// of whatever contact comes next without its list growing.
Collision::Collision() : points(core::make<core::Array>()) {
  points->items().reserve(box2D::common::B2Settings::kManifoldCapacity);
  clear();
}

Collision::~Collision() = default;

// Empties the list in place, so a mirror sharing it loses its points too. The points are merely
// released; freePoints has to run first if they are to go back to CollisionPoint. groupA and
// groupB keep their old values.
void Collision::clear() {
  auto& p = points->items();
  while (!p.empty()) p.pop_back();
  useBounds = remove = solidCollision = false;
  // switchData makes two records refer to each other; dropping this side breaks the ring.
  linkedCollision = nullptr;
  thisFromTop = thisFromLeft = thisFromBottom = thisFromRight = false;
  thisCollidedWithActor = thisCollidedWithTile = thisCollidedWithSensor = thisCollidedWithTerrain = false;
  otherFromTop = otherFromLeft = otherFromBottom = otherFromRight = false;
  otherCollidedWithActor = otherCollidedWithTile = otherCollidedWithSensor = otherCollidedWithTerrain = false;
  thisActor = otherActor = actorA = actorB = nullptr;
  thisShape = otherShape = nullptr;
  maskA = maskB = nullptr;
  bounds = {};
}

// Writes the same contact into other as seen from the opposite side. If this record has
// thisFromBottom and otherFromTop set, the mirror has otherFromBottom and thisFromTop set. A null
// mirror leaves this record unchanged.
Collision* Collision::switchData(Collision* other) {
  if (!other) return nullptr;
  other->thisActor = otherActor;
  other->thisShape = otherShape;
  other->thisFromTop = otherFromTop;
  other->thisFromLeft = otherFromLeft;
  other->thisFromBottom = otherFromBottom;
  other->thisFromRight = otherFromRight;
  other->thisCollidedWithActor = otherCollidedWithActor;
  other->thisCollidedWithTile = otherCollidedWithTile;
  other->thisCollidedWithSensor = otherCollidedWithSensor;
  other->thisCollidedWithTerrain = otherCollidedWithTerrain;
  other->otherActor = thisActor;
  other->otherShape = thisShape;
  other->otherFromTop = thisFromTop;
  other->otherFromLeft = thisFromLeft;
  other->otherFromBottom = thisFromBottom;
  other->otherFromRight = thisFromRight;
  other->otherCollidedWithActor = thisCollidedWithActor;
  other->otherCollidedWithTile = thisCollidedWithTile;
  other->otherCollidedWithSensor = thisCollidedWithSensor;
  other->otherCollidedWithTerrain = thisCollidedWithTerrain;
  // The A and B values name the sides of the contact and not a point of view, so they are copied
  // without swapping.
  other->actorA = actorA;
  other->actorB = actorB;
  other->maskA = maskA;
  other->maskB = maskB;
  other->useBounds = useBounds;
  other->solidCollision = solidCollision;
  other->groupA = groupA;
  other->groupB = groupB;
  // The mirror's own list, unshared and empty, is kept for a record that
  // must give up a shared one on its way to the pool.
  if (other->points && other->points != points && other->points->refCount() == 1 && other->points->empty())
    keepSpare(std::move(other->points));
  // From here both records share one list: a point added through either shows in both, and
  // freePoints on one empties both.
  other->points = points;
  other->linkedCollision = core::Ref<Collision>(this);
  linkedCollision = core::Ref<Collision>(other);
  return other;
}

void Collision::freePoints() {
  auto& p = points->items();
  while (!p.empty()) {
    // Moved out and popped before it is freed, so the list no longer refers to a point that has
    // been handed back.
    core::Dynamic point = std::move(p.back());
    p.pop_back();
    CollisionPoint::free(point.as<CollisionPoint>());
  }
}

core::Ref<Collision> Collision::get() {
  auto& pool = recycledCollisions->items();
  while (!pool.empty()) {
    // Scripts can reach the pool, so an entry that is no Collision is thrown away and the next one
    // tried. The record returned last is handed out first.
    core::Ref<Collision> c = fastAsRef<Collision>(pool.back());
    pool.pop_back();
    if (c) return c;
  }
  // Dry: the pool grows by half of what it has made so far, and keeps room
  // for every one of them to come back. A scene whose number of contacts at
  // once rises now and then stops making records after its first busy
  // moments instead of at each new peak.
  const size_t more = std::max<size_t>(1, pooledRecords() / 2);
  // Starting from nothing, the total runs 1, 2, 3, 4, 6, 9, 13.
  pooledRecords() += more;
  pool.reserve(pooledRecords());
  // Starts at 1 because the last record of the batch goes straight to the caller: a batch of 3
  // puts two in the pool.
  for (size_t i = 1; i < more; ++i)
    pool.emplace_back(static_cast<const core::Object*>(core::make<Collision>().get()));
  return core::make<Collision>();
}

// A record may be returned only once until get hands it out again: duplicates are not looked for,
// and two contacts would end up with the same record. Clearing first keeps the pool from holding
// on to actors and shapes.
void Collision::recycle(Collision* record) {
  if (!record) return;
  record->clear();
  recycledCollisions->push(core::Dynamic(static_cast<const core::Object*>(record)));
}

// held is the number of references the caller accounts for. With held at 1 and a count of 2,
// someone else still has the record, so it stays out of the pool and the result is false. A linked
// record is refused too, as its mirror still refers to it.
bool Collision::recycleUnseen(const core::Ref<Collision>& record, int32_t held) {
  if (!record || record->refCount() != held || record->linkedCollision || !record->points) return false;
  // A list with another holder must not travel with the record, or the next contact's points would
  // appear in it. If it has points, the record is refused; if empty, it is left to its holder and
  // a spare takes its place.
  if (record->points->refCount() > 1) {
    if (!record->points->empty() || spareLists().empty()) return false;
    record->points = std::move(spareLists().back());
    spareLists().pop_back();
  }
  recycle(record.get());
  return true;
}

namespace {
// Lets a response be declared with an actor type or a group; anything else is filed under -1.
int32_t responseKey(const core::Dynamic& v) {
  if (auto* type = v.as<ActorType>()) return type->groupID;
  if (auto* group = v.as<Group>()) return group->ID;
  return -1;
}
}  // namespace

// Stored in both directions, so the order of the groups does not matter in a lookup: for groups 2
// and 5 the text is under 2 then 5 and under 5 then 2. A later call for the same pair replaces it.
void Collision::addResponse(const core::Dynamic& first, const core::Dynamic& second, const std::string& text) {
  const int32_t a = responseKey(first), b = responseKey(second);
  // Both inner maps must exist before the two writes below. When both keys are equal, the second
  // pass finds the map already made.
  for (int32_t k : {a, b})
    if (!collisionResponses->exists(k)) collisionResponses->set(k, core::Dynamic(core::make<core::IntMap>()));
  collisionResponses->get(a).as<core::IntMap>()->set(b, core::Dynamic(text));
  collisionResponses->get(b).as<core::IntMap>()->set(a, core::Dynamic(text));
}

// Null means that nothing was declared for the pair. The result points into the table, so use it
// before the table changes.
const core::Dynamic* Collision::response(int32_t group1, int32_t group2) {
  if (collisionResponses->size() == 0) return nullptr;
  const core::Dynamic* inner = collisionResponses->table().find(group1);
  auto* map = inner ? inner->as<core::IntMap>() : nullptr;
  return map ? map->table().find(group2) : nullptr;
}

void Collision::preSolve(box2D::dynamics::contacts::B2Contact* contact, const box2D::collision::B2Manifold*) {
  if (!contact || collisionResponses->size() == 0) return;
  box2D::dynamics::B2Fixture* fa = contact->getFixtureA();
  box2D::dynamics::B2Fixture* fb = contact->getFixtureB();
  if (!fa || !fb || !fa->getBody() || !fb->getBody()) return;
  // The groups are read from the bodies, not from the fixtures.
  const core::Dynamic* r = response(fa->getBody()->groupID, fb->getBody()->groupID);
  // Only the text "sensor" turns the contact off; any other response, or none, leaves it as it is.
  // The type is checked first because scripts can put other values in the table.
  if (r && r->isString() && r->asString() == "sensor") contact->setEnabled(false);
}

void Collision::resetStatics() {
  spareLists().clear();
  // Reset along with the pool, so that growth starts again from single records.
  pooledRecords() = 0;
  recycledCollisions = core::make<core::Array>();
  collisionResponses = core::make<core::IntMap>();
}

void Collision::registerClass() {
  core::ClassBuilder<Collision>(staticClass())
      .ctor<>()
      .field("thisFromTop", &Collision::thisFromTop)
      .field("thisFromLeft", &Collision::thisFromLeft)
      .field("thisFromBottom", &Collision::thisFromBottom)
      .field("thisFromRight", &Collision::thisFromRight)
      .field("thisCollidedWithActor", &Collision::thisCollidedWithActor)
      .field("thisCollidedWithTile", &Collision::thisCollidedWithTile)
      .field("thisCollidedWithSensor", &Collision::thisCollidedWithSensor)
      .field("thisCollidedWithTerrain", &Collision::thisCollidedWithTerrain)
      .field("otherFromTop", &Collision::otherFromTop)
      .field("otherFromLeft", &Collision::otherFromLeft)
      .field("otherFromBottom", &Collision::otherFromBottom)
      .field("otherFromRight", &Collision::otherFromRight)
      .field("otherCollidedWithActor", &Collision::otherCollidedWithActor)
      .field("otherCollidedWithTile", &Collision::otherCollidedWithTile)
      .field("otherCollidedWithSensor", &Collision::otherCollidedWithSensor)
      .field("otherCollidedWithTerrain", &Collision::otherCollidedWithTerrain)
      // The list itself; a write that is no list leaves it as it was, since the
      // contact walk and the pool fill and empty it in place.
      .keptField("points", &Collision::points)
      .field("thisActor", &Collision::thisActor)
      .field("otherActor", &Collision::otherActor)
      .field("thisShape", &Collision::thisShape)
      .field("otherShape", &Collision::otherShape)
      .field("actorA", &Collision::actorA)
      .field("actorB", &Collision::actorB)
      .field("maskA", &Collision::maskA)
      .field("maskB", &Collision::maskB)
      .field("groupA", &Collision::groupA)
      .field("groupB", &Collision::groupB)
      .valueField("bounds", &Collision::bounds)
      .field("useBounds", &Collision::useBounds)
      .field("remove", &Collision::remove)
      .field("solidCollision", &Collision::solidCollision)
      .field("linkedCollision", &Collision::linkedCollision)
      .method("clear", &Collision::clear)
      .method("switchData", &Collision::switchData)
      .staticField("recycledCollisions", &recycledCollisions)
      .staticField("collisionResponses", &collisionResponses)
      .staticMethod("get", &Collision::get)
      .staticMethod("recycle", &Collision::recycle)
      .staticMethod("addResponse", &Collision::addResponse)
      .staticFunction("preSolve",
                      [](core::Args a) {
                        // preSolve does not read the manifold, so a script call passes null for
                        // it.
                        preSolve(core::arg(a, 0).as<box2D::dynamics::contacts::B2Contact>(), nullptr);
                        return core::Dynamic();
                      })
      .staticMethod("resetStatics", &Collision::resetStatics);
}

}  // namespace com::tessary::models::actor
