#pragma once
// What the engine core calls of actors, regions and collision records. The
// engine's own rules (the on-screen test, recycle or update, the collision
// keys and pair bookkeeping) read actors through these accessors. It stands
// only until the actors and collision work builds Actor, Region and
// Collision; that work deletes it and the engine calls those classes. The
// default (DefaultActors.cpp) knows no actor.

#include <cstdint>

#include "core/Dynamic.h"

namespace box2D::dynamics {
class B2Fixture;
class ContactOwner;
}  // namespace box2D::dynamics
namespace com::tessary {
class Engine;
}

namespace com::tessary::seams {

// The actor state the frame loop and dispatch read.
struct ActorView {
  int32_t ID = 0;
  int32_t typeID = -1;
  int32_t groupID = 0;
  bool dead = false;
  bool dying = false;
  bool recycled = false;
  int32_t physicsMode = 0;
  bool hasBody = false;
  bool bodyActive = false;
  double colX = 0, colY = 0, cacheWidth = 0, cacheHeight = 0;
  bool isHUD = false;
  bool alwaysSimulate = false;
  bool killLeaveScreen = false;
  bool updateMatrix = false;
  bool resetOrigin = false;
  bool smoothMove = false;
  double drawX = 0, drawY = 0, realX = 0, realY = 0;
};

// One side's view of a collision record: the actors, and the fixtures that
// touched (null without physics).
struct CollisionView {
  core::Object* thisActor = nullptr;
  core::Object* otherActor = nullptr;
  box2D::dynamics::B2Fixture* thisShape = nullptr;
  box2D::dynamics::B2Fixture* otherShape = nullptr;
  bool otherCollidedWithTerrain = false;
};

class ActorSeam {
 public:
  virtual ~ActorSeam() = default;

  // The actor held by v, or null for any other value.
  virtual core::Object* asActor(const core::Dynamic& v) = 0;
  // The actor that owns a body or fixture, or null for another owner.
  virtual core::Object* actorOf(box2D::dynamics::ContactOwner& owner) = 0;
  virtual ActorView view(core::Object& actor) = 0;
  virtual void setOnScreenCache(core::Object& actor, bool on) = 0;
  virtual void innerUpdate(core::Object& actor, double elapsed, bool hudCheck) = 0;
  virtual void setHandlesCollisions(core::Object& actor, bool on) = 0;
  // updateDrawingMatrix with its default argument; clearFlags also clears
  // updateMatrix and resetOrigin.
  virtual void updateDrawingMatrix(core::Object& actor, bool clearFlags) = 0;
  virtual void removeActor(Engine& engine, core::Object& actor) = 0;
  virtual void recycleActor(Engine& engine, core::Object& actor) = 0;
  virtual void pause(core::Object& actor) = 0;
  virtual void unpause(core::Object& actor) = 0;
  // setLocation of the camera actor.
  virtual void setLocation(core::Object& actor, double x, double y) = 0;
  // Calls the drawing listeners of every actor that has some.
  virtual void drawActors(Engine& engine) = 0;
  // Marks every live actor's matrix stale and re-reads pooled actors' frames
  // after a change of asset scale.
  virtual void scaleChanged(Engine& engine) = 0;

  // Regions: the region held by v, or null; and its innerUpdate.
  virtual core::Object* asRegion(const core::Dynamic& v) = 0;
  virtual void regionInnerUpdate(core::Object& region, double elapsed, bool hudCheck) = 0;

  // Collision records.
  virtual CollisionView collision(core::Object& record) = 0;
  // Collision.get filled by switchData of record: the record seen from the
  // other actor.
  virtual core::Ref<core::Object> mirrored(core::Object& record) = 0;

  // Static resets of the game reload: Actor (3rd), Collision, CollisionPoint,
  // CollisionInfo (9th to 11th).
  virtual void resetActor() = 0;
  virtual void resetCollision() = 0;
  virtual void resetCollisionPoint() = 0;
  virtual void resetCollisionInfo() = 0;
};

}  // namespace com::tessary::seams
