// The actor's motion in its step: the body's pose read back in the normal
// mode; gravity, speeds and pixel stepping against the masks of other actors
// in the simple modes; the change test, the animation clock, and the
// hand-out and disposal of simple-mode collision records.
#include <cmath>

#include "box2D/dynamics/B2Body.h"
#include "engine/Engine.h"
#include "graphics/BitmapAnimation.h"
#include "models/Actor.h"
#include "models/ActorCasts.h"
#include "models/GameModel.h"
#include "models/PhysicsMode.h"
#include "models/Region.h"
#include "models/actor/Collision.h"
#include "models/collision/Mask.h"
#include "utils/Utils.h"

namespace com::tessary::models {

using core::Dynamic;
using core::Ref;

void Actor::internalUpdate(bool updateAnimation, double elapsed) {
  if (paused) return;
  if (physicsMode != PhysicsMode::NORMAL_PHYSICS) {
    if (physicsMode == PhysicsMode::SIMPLE_PHYSICS && !ignoreGravity && !isHUD && engine) {
      xSpeed += elapsed * engine->gravityX * 0.001;
      ySpeed += elapsed * engine->gravityY * 0.001;
    }
    if (xSpeed != 0 || ySpeed != 0) {
      placeBox();
      const double k = elapsed * (10.0 / Engine::STEP_SIZE) * 0.01;
      moveActorBy(xSpeed * k, ySpeed * k, false);
    }
    if (rSpeed != 0) realAngle += rSpeed * elapsed * 0.001;
    if (fixedRotation) {
      realAngle = 0;
      rSpeed = 0;
    }
  } else if (body) {
    realX = body->getPosition().x * Engine::physicsScale;
    realY = body->getPosition().y * Engine::physicsScale;
    placeBox();
    realAngle = body->getAngle() * utils::Utils::DEG;
  }
  if (lastScale && (realX != lastX || realY != lastY || realAngle != lastAngle || realScaleX != lastScale->x ||
                    realScaleY != lastScale->y))
    updateMatrix = true;
  lastX = realX;
  lastY = realY;
  lastAngle = realAngle;
  if (lastScale) lastScale->setTo(realScaleX, realScaleY);
  if (updateAnimation && currAnimation) currAnimation->update(elapsed);
}

void Actor::moveActorBy(double dx, double dy, bool noCollision, bool alwaysStep) {
  // A component that is not finite is never stepped (nor added).
  if (!std::isfinite(dx)) dx = 0;
  if (!std::isfinite(dy)) dy = 0;
  if (dx == 0 && dy == 0) return;
  clearCollisionInfoList();
  if (noCollision || !collidable || !HITBOX) {
    realX += dx;
    realY += dy;
    placeBox();
    return;
  }
  const Ref<Actor> self(this);  // listeners of a region met on the way may drop it
  bool jumped = false;
  if (dx != 0) jumped = moveAxis(true, dx, alwaysStep) || jumped;
  if (dy != 0) jumped = moveAxis(false, dy, alwaysStep) || jumped;
  // A move made in one jump still enters the region it ends in.
  if (jumped)
    if (auto* region = fastDownAs<Region, Actor>(collide(GameModel::REGIONS_GROUP_ID, realX, realY)))
      region->addActor(this);
  placeBox();
}

bool Actor::moveAxis(bool horizontal, double d, bool alwaysStep) {
  double& pos = horizontal ? realX : realY;
  const std::vector<int32_t>& types = HITBOX->collideTypes;
  auto probeAll = [&](double at) {
    const double px = horizontal ? at : realX, py = horizontal ? realY : at;
    for (int32_t type : types)
      if (type != GameModel::REGIONS_GROUP_ID) collideInto(type, px, py, collidedList.get());
  };
  auto grewWithActor = [&](size_t before) {
    return collidedList->size() > before && !collidedList->items().back().isNull();
  };

  collidedList->clear();
  listChecked = 0;
  if (!alwaysStep) {
    if (types.empty()) {
      pos += d;
      return true;
    }
    const double target = d > 0 ? std::ceil(pos + d) : std::floor(pos + d);
    probeAll(target);
    if (!grewWithActor(0)) {
      pos += d;
      return true;
    }
  }

  collidedList->clear();
  listChecked = 0;
  double remaining = d;
  while (remaining != 0) {
    const double step = (remaining > 0 ? 1 : -1) * std::min(std::abs(remaining), 1.0);
    const double probe = step > 0 ? std::ceil(pos + step) : std::floor(pos + step);
    const double px = horizontal ? probe : realX, py = horizontal ? realY : probe;
    if (auto* region = fastDownAs<Region, Actor>(collide(GameModel::REGIONS_GROUP_ID, px, py)))
      region->addActor(this);
    const size_t n = collidedList->size();
    probeAll(probe);
    if (grewWithActor(n)) {
      actor::Collision* info = horizontal ? getAllCollisionInfo(step, 0) : getAllCollisionInfo(0, step);
      if (info) {
        (horizontal ? xSpeed : ySpeed) = 0;
        if (info->useBounds) {
          const double adjust = horizontal ? adjustByWidth(step > 0) : adjustByHeight(step > 0);
          const double edge = horizontal ? info->bounds.x : info->bounds.y;
          const double size = horizontal ? info->bounds.width : info->bounds.height;
          pos = step > 0 ? edge - std::ceil(adjust) : edge + size + std::floor(adjust);
        }
        return false;
      }
    }
    pos += step;
    remaining -= step;
  }
  return false;
}

void Actor::handleCollisionsSimple() {
  if (collisionsCount < 1 || !simpleCollisions) return;
  dispatchRecords(*simpleCollisions, true);
}

void Actor::disposeRemovedCollisionInfo() {
  if (collisionsCount < 1 || !simpleCollisions) return;
  int32_t highest = -1;
  for (auto& entry : *simpleCollisions) {
    auto* record = fastAs<actor::Collision>(entry.second);
    if (record && record->remove) {
      // The record, and the partner it lets go of, go back to the pool when
      // nothing else holds them: unseen, they are reused instead of freed.
      const Ref<actor::Collision> dropped(record);
      const Ref<actor::Collision> partner = std::move(record->linkedCollision);
      record->linkedCollision = nullptr;
      simpleCollisions->remove(entry.first);
      actor::Collision::recycleUnseen(dropped, 1);
      actor::Collision::recycleUnseen(partner, 1);
    } else if (entry.first > highest) {
      highest = entry.first;
    }
  }
  collisionsCount = highest + 1;
}

}  // namespace com::tessary::models
