// Listener dispatch: the listener-list calls, collision records handed to the
// type and group listeners once per pair and step, finished sounds, and the
// timed-task list.
#include <vector>

#include "box2D/dynamics/B2Body.h"
#include "box2D/dynamics/B2Fixture.h"
#include "core/ListenerList.h"
#include "engine/Engine.h"
#include "models/Actor.h"
#include "models/ActorCasts.h"
#include "models/actor/Collision.h"
#include "models/Sound.h"
#include "models/SoundChannel.h"

namespace com::tessary {

using core::Dynamic;

namespace {
// The position a traced listener string carries: the dispatching operation.
// The one-value dispatch, which collision, mouse and update listeners go
// through, reports the line its position has always carried, 4233.
const core::TracePos& dispatchPos(int arity) {
  static const core::TracePos pos[6] = {
      {"Engine", 1, "com.tessary.Engine", "invokeListeners"},  {"Engine", 4233, "com.tessary.Engine", "invokeListeners2"},
      {"Engine", 3, "com.tessary.Engine", "invokeListeners3"}, {"Engine", 4, "com.tessary.Engine", "invokeListeners4"},
      {"Engine", 5, "com.tessary.Engine", "invokeListeners5"}, {"Engine", 6, "com.tessary.Engine", "invokeListeners6"},
  };
  return pos[arity - 1];
}

// The inner sets of the pair table, kept for reuse: a set the table let go of
// (at the step's emptying), held by nothing but this list, is emptied and
// handed out again, so a warm step makes no new set objects. The walk starts
// over whenever the table is found empty.
std::vector<core::Ref<core::IntMap>> g_pairSets;
size_t g_pairSetNext = 0;

core::Ref<core::IntMap> freshPairSet(bool tableEmpty) {
  if (tableEmpty) g_pairSetNext = 0;
  while (g_pairSetNext < g_pairSets.size()) {
    const core::Ref<core::IntMap>& set = g_pairSets[g_pairSetNext++];
    if (set->refCount() == 1) {
      set->clear();
      return set;
    }
  }
  // Room for a few partners in each set and for the sets of a busy step.
  if (g_pairSets.empty()) g_pairSets.reserve(32);
  g_pairSets.push_back(core::make<core::IntMap>());
  g_pairSets.back()->table().reserve(8);
  g_pairSetNext = g_pairSets.size();
  return g_pairSets.back();
}
}  // namespace

void Engine::invokeListeners(core::Array* list) {
  if (list) core::invokeListeners(*list, {}, dispatchPos(1));
}
void Engine::invokeListeners2(core::Array* list, const Dynamic& a) {
  if (list) core::invokeListeners(*list, core::Args(&a, 1), dispatchPos(2));
}
void Engine::invokeListeners3(core::Array* list, const Dynamic& a, const Dynamic& b) {
  if (!list) return;
  const Dynamic v[] = {a, b};
  core::invokeListeners(*list, v, dispatchPos(3));
}
void Engine::invokeListeners4(core::Array* list, const Dynamic& a, const Dynamic& b, const Dynamic& c) {
  if (!list) return;
  const Dynamic v[] = {a, b, c};
  core::invokeListeners(*list, v, dispatchPos(4));
}
void Engine::invokeListeners5(core::Array* list, const Dynamic& a, const Dynamic& b, const Dynamic& c,
                              const Dynamic& d) {
  if (!list) return;
  const Dynamic v[] = {a, b, c, d};
  core::invokeListeners(*list, v, dispatchPos(5));
}
void Engine::invokeListeners6(core::Array* list, const Dynamic& a, const Dynamic& b, const Dynamic& c,
                              const Dynamic& d, const Dynamic& e) {
  if (!list) return;
  const Dynamic v[] = {a, b, c, d, e};
  core::invokeListeners(*list, v, dispatchPos(6));
}

void Engine::handleCollision(models::Actor* actor, models::actor::Collision* record) {
  if (!actor || !record || !record->otherActor) return;
  const core::Ref<models::actor::Collision> held(record);  // listeners may drop every other reference
  models::Actor* other = record->otherActor.get();

  // Type keys are the types' identifiers; group keys are the groups plus
  // 1000000, a fixture's own group when physics is on (-1000 stands for the
  // group of its body's actor).
  const int32_t t1 = actor->typeID;
  const int32_t t2 = other->typeID;
  auto groupOf = [](box2D::dynamics::B2Fixture* shape, models::Actor* owner) -> int32_t {
    if (NO_PHYSICS || !shape) return owner ? owner->groupID : 0;
    int32_t gid = shape->groupID;
    if (gid == -1000)
      if (box2D::dynamics::B2Body* body = shape->getBody())
        if (auto* a = models::fastOwnerAs<models::Actor>(body->getUserData())) gid = a->groupID;
    return gid;
  };
  models::Actor* self = record->thisActor ? record->thisActor.get() : actor;
  const int32_t g1 = groupOf(record->thisShape.get(), self) + models::Actor::GROUP_OFFSET;
  const int32_t g2 = groupOf(record->otherShape.get(), other) + models::Actor::GROUP_OFFSET;

  // A pair already dispatched in this step is not dispatched again, whichever
  // of the two reports it. Held, so that a listener replacing the pair table
  // cannot free them.
  core::Ref<core::IntMap> mine;
  core::Ref<core::IntMap> theirs;
  if (collisionPairs) {
    auto setOf = [&](int32_t id) {
      if (const Dynamic* found = collisionPairs->table().find(id)) return models::fastAsRef<core::IntMap>(*found);
      core::Ref<core::IntMap> set = freshPairSet(collisionPairs->size() == 0);
      collisionPairs->set(id, Dynamic(set));
      return set;
    };
    mine = setOf(actor->ID);
    theirs = setOf(other->ID);
    if ((mine && mine->exists(other->ID)) || (theirs && theirs->exists(actor->ID))) return;
  }

  // The listeners of (k1, k2) get the record; those of (k2, k1) its mirror,
  // a pooled record filled from it.
  auto pass = [&](int32_t k1, int32_t k2, bool firstList) {
    if (firstList) {
      Dynamic inner = collisionListeners ? collisionListeners->get(k1) : Dynamic();
      if (auto* m = models::fastAs<core::IntMap>(inner)) {
        Dynamic list = m->get(k2);
        if (auto* l = models::fastAs<core::Array>(list)) {
          invokeListeners2(l, Dynamic(held));
          if (l->empty()) m->remove(k2);
        }
      }
    }
    if (k1 != k2) {
      Dynamic inner = collisionListeners ? collisionListeners->get(k2) : Dynamic();
      if (auto* m = models::fastAs<core::IntMap>(inner)) {
        Dynamic list = m->get(k1);
        if (auto* l = models::fastAs<core::Array>(list)) {
          core::Ref<models::actor::Collision> mirror = models::actor::Collision::get();
          // A simple-mode record stays linked to the copy in the other
          // actor's store, which its next move refills or drops.
          core::Ref<models::actor::Collision> storeCopy = record->thisShape ? nullptr : record->linkedCollision;
          record->switchData(mirror.get());
          if (storeCopy) record->linkedCollision = storeCopy;
          invokeListeners2(l, Dynamic(mirror));
          if (l->empty()) m->remove(k1);
        }
      }
    }
  };
  // Type listeners (the first list is skipped for a terrain contact), then
  // group listeners.
  if (t1 >= 0 || t2 >= 0) pass(t1, t2, !record->otherCollidedWithTerrain);
  if (g1 > 0 && g2 > 0) pass(g1, g2, true);
  if (mine) mine->set(other->ID, Dynamic(false));
  if (theirs) theirs->set(actor->ID, Dynamic(false));
}

void Engine::soundFinished(int32_t channelNum) {
  models::SoundChannel* ch = channel(channelNum);
  if (!ch) return;
  // The channel lets go of the sound before its listeners run.
  core::Ref<models::Sound> clip = ch->currentClip;
  Dynamic list = soundListeners && clip ? soundListeners->get(clip) : Dynamic();
  ch->currentSound = nullptr;
  if (auto* l = list.as<core::Array>()) invokeListeners(l);
  if (channelListeners && channelListeners->exists(channelNum)) {
    Dynamic channelList = channelListeners->get(channelNum);
    invokeListeners(channelList.as<core::Array>());
  }
}

void Engine::addTask(const Dynamic& task) {
  if (tasks) tasks->push(task);
}

void Engine::removeTask(const Dynamic& task) {
  if (tasks) tasks->remove(task);
}

}  // namespace com::tessary
