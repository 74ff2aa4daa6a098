/*
 * Gathers collision reports into one flag and hands it on as the actor's ground value. The contact
 * listener can only raise _HitGround; the update listener publishes it and lowers it again.
 * Standing still therefore counts as ground only while contacts keep being reported between
 * updates.
 */
#include "scripts/Design_4_4_OnGround.h"

#include <cmath>

#include "behavior/Script.h"
#include "box2D/dynamics/B2Fixture.h"
#include "engine/Engine.h"
#include "models/Actor.h"
#include "models/actor/Collision.h"
#include "models/actor/CollisionPoint.h"
#include "models/actor/Group.h"

namespace scripts {

using com::tessary::Engine;
using com::tessary::models::actor::Collision;
using com::tessary::models::actor::CollisionPoint;
using com::tessary::models::actor::Group;

DD_DEFINE_ACTOR_SCRIPT(Design_4_4_OnGround)

void Design_4_4_OnGround::declare(Declaration<Self>& d) {
  d.behaviour()
      .attr("Hit Ground?", &Self::_HitGround, false)
      .attr("Limit To Tiles?", &Self::_LimitToTiles, false)
      .listAttr("Excluded Groups", &Self::_ExcludedGroups);
}

void Design_4_4_OnGround::init() {
  addWhenUpdatedListener(nullptr, bindListener(this, &Self::publish));
  addCollisionListener(&*actor, bindListener(this, &Self::contact));
}

void Design_4_4_OnGround::publish(core::Args) {
  if (!enabled(*this)) return;
  actor->setActorValue(names::onGround, Dynamic(_HitGround));
  // Without this reset one landing would count as ground for good.
  _HitGround = false;
}

void Design_4_4_OnGround::contact(core::Args args) {
  if (!enabled(*this) || args.empty()) return;
  Collision* event = args[0].as<Collision>();
  if (!event || event->thisCollidedWithSensor) return;
  if (_LimitToTiles && !event->thisCollidedWithTile) return;
  if (core::Array* excluded = _ExcludedGroups.as<core::Array>(); excluded && !excluded->empty()) {
    Group* group = internalGetGroup(event->otherActor.get(), core::Dynamic(event->otherShape), core::Dynamic(event));
    // A missing group never matches.
    if (group) {
      std::string storage;
      for (size_t i = 0; i < excluded->size(); ++i)
        if (textOf((*excluded)[i], storage) == group->sID) return;
    }
  }
  if (event->points) {
    for (size_t i = 0; i < event->points->size(); ++i) {
      const CollisionPoint* p = (*event->points)[i].as<CollisionPoint>();
      if (!p) continue;
      // Rounds the vertical normal to a whole number: 0.4 becomes 0 and is passed over, -0.8
      // becomes -1 and counts. Either sign qualifies, and a purely sideways contact does not.
      const double n = std::floor(Engine::toPixelUnits(p->normalY) + 0.5);
      if (std::abs(n) > 0.1) {
        _HitGround = true;
        return;
      }
    }
  }
  // Reached when no contact point qualified or none were given; the collision's own bottom flag
  // then decides.
  if (event->thisFromBottom) _HitGround = true;
}

}  // namespace scripts
