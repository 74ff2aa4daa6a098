// The actors of a scene before the actors work: none, so every accessor
// answers for nothing.
#include "engine/seams/Seams.h"

namespace com::tessary::seams {

namespace {
class DefaultActors final : public ActorSeam {
 public:
  // Null tells the caller that the value is no actor, whatever it holds; asRegion answers the same
  // for regions.
  core::Object* asActor(const core::Dynamic&) override { return nullptr; }
  core::Object* actorOf(box2D::dynamics::ContactOwner&) override { return nullptr; }
  // The braces give ActorView its member defaults: typeID is -1, there is no body, and the dead,
  // dying and recycled flags are false.
  ActorView view(core::Object&) override { return {}; }
  void setOnScreenCache(core::Object&, bool) override {}
  void innerUpdate(core::Object&, double, bool) override {}
  void setHandlesCollisions(core::Object&, bool) override {}
  void updateDrawingMatrix(core::Object&, bool) override {}
  void removeActor(Engine&, core::Object&) override {}
  void recycleActor(Engine&, core::Object&) override {}
  void pause(core::Object&) override {}
  void unpause(core::Object&) override {}
  void setLocation(core::Object&, double, double) override {}
  void drawActors(Engine&) override {}
  void scaleChanged(Engine&) override {}
  core::Object* asRegion(const core::Dynamic&) override { return nullptr; }
  void regionInnerUpdate(core::Object&, double, bool) override {}
  // Both actors and both fixtures are null in this view, so callers must test them before use.
  CollisionView collision(core::Object&) override { return {}; }
  core::Ref<core::Object> mirrored(core::Object&) override { return nullptr; }
  void resetActor() override {}
  void resetCollision() override {}
  void resetCollisionPoint() override {}
  void resetCollisionInfo() override {}
};
}  // namespace

// The object is built on the first call and lives until the process ends, so the reference may be
// kept.
ActorSeam& defaultActors() {
  static DefaultActors seam;
  return seam;
}

}  // namespace com::tessary::seams
