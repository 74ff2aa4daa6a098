#pragma once
// What the engine core calls of actors, regions and collision records. The
// engine's own rules (the on-screen test, recycle or update, the collision
// keys and pair bookkeeping) read actors through these accessors. The default
// knows no actor: the empty scene has none.

#include <cstdint>

#include "core/Dynamic.h"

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

// One side's view of a collision record.
struct CollisionView {
  core::Object* thisActor = nullptr;
  core::Object* otherActor = nullptr;
  core::Object* thisShape = nullptr;
  core::Object* otherShape = nullptr;
  bool otherCollidedWithTerrain = false;
};

class ActorSeam {
 public:
  virtual ~ActorSeam() = default;

  // The actor held by v, or null for any other value.
  virtual core::Object* asActor(const core::Dynamic& v) { return (void)v, nullptr; }
  virtual ActorView view(core::Object& actor) { return (void)actor, ActorView{}; }
  virtual void setOnScreenCache(core::Object& actor, bool on) { (void)actor, (void)on; }
  virtual void innerUpdate(core::Object& actor, double elapsed, bool hudCheck) { (void)actor, (void)elapsed, (void)hudCheck; }
  virtual void setHandlesCollisions(core::Object& actor, bool on) { (void)actor, (void)on; }
  // updateDrawingMatrix with its default argument; clearFlags also clears
  // updateMatrix and resetOrigin.
  virtual void updateDrawingMatrix(core::Object& actor, bool clearFlags) { (void)actor, (void)clearFlags; }
  virtual void removeActor(Engine& engine, core::Object& actor) { (void)engine, (void)actor; }
  virtual void recycleActor(Engine& engine, core::Object& actor) { (void)engine, (void)actor; }
  virtual void pause(core::Object& actor) { (void)actor; }
  virtual void unpause(core::Object& actor) { (void)actor; }
  // setLocation of the camera actor.
  virtual void setLocation(core::Object& actor, double x, double y) { (void)actor, (void)x, (void)y; }
  // Calls the drawing listeners of every actor that has some (draw step 3).
  virtual void drawActors(Engine& engine) { (void)engine; }
  // Marks every live actor's matrix stale and re-reads pooled actors' frames
  // after a change of asset scale.
  virtual void scaleChanged(Engine& engine) { (void)engine; }

  // Regions: the region held by v, or null; and its innerUpdate.
  virtual core::Object* asRegion(const core::Dynamic& v) { return (void)v, nullptr; }
  virtual void regionInnerUpdate(core::Object& region, double elapsed, bool hudCheck) {
    (void)region, (void)elapsed, (void)hudCheck;
  }

  // Collision records.
  virtual CollisionView collision(core::Object& record) { return (void)record, CollisionView{}; }
  // A fixture's groupID; -1000 stands for its actor's group.
  virtual int32_t shapeGroupID(core::Object& shape) { return (void)shape, 0; }
  // The actor owning the fixture's body, or null when the fixture has none.
  virtual core::Object* shapeActor(core::Object& shape) { return (void)shape, nullptr; }
  // Collision.get filled by switchData of record: the record seen from the
  // other actor.
  virtual core::Ref<core::Object> mirrored(core::Object& record) { return (void)record, nullptr; }

  // Static resets of the game reload: Actor (3rd), Collision, CollisionPoint,
  // CollisionInfo (9th to 11th).
  virtual void resetActor() {}
  virtual void resetCollision() {}
  virtual void resetCollisionPoint() {}
  virtual void resetCollisionInfo() {}
};

}  // namespace com::tessary::seams
