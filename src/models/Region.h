#pragma once
// An invisible area of a scene that reports actors entering and leaving it:
// an actor of group -2 with sensor fixtures (physics on) or a non-solid
// hitbox (physics off). Arrivals and departures are queued and handed to the
// enter and exit listeners once per step. Holds the identifiers of the
// actors inside and the queued actors.

#include <optional>
#include <vector>

#include "box2D/collision/shapes/B2Shape.h"
#include "models/Actor.h"
#include "platform/geom/Rectangle.h"

namespace com::tessary::models {

class Region : public Actor {
  DD_OBJECT(Region)

 public:
  using Shapes = std::vector<core::Ref<box2D::collision::shapes::B2Shape>>;

  // A region at (x, y): with physics its centre, its shapes centred on it;
  // without physics its top-left corner, sized by simpleBounds.
  static core::Ref<Region> create(Engine* engine, double x, double y, const Shapes& shapes,
                                  const std::optional<platform::geom::Rectangle>& simpleBounds = std::nullopt);

  bool isCircle = false;
  // Identifier to identifier of the actors inside.
  core::Ref<core::IntMap> containedActors;
  core::Ref<box2D::collision::shapes::B2Shape> copy;
  platform::geom::Rectangle simpleBounds;
  double regionWidth = 0, regionHeight = 0;
  double originalWidth = 0, originalHeight = 0;
  core::Ref<core::Array> whenActorEntersListeners;
  core::Ref<core::Array> whenActorExitsListeners;
  core::Ref<core::Array> justAdded;
  core::Ref<core::Array> justRemoved;

  bool containsActor(const Actor* actor) const;
  core::IntMap* getContainedActors() const { return containedActors.get(); }
  // Records an arrival or a departure, reported at the region's next step.
  void addActor(box2D::dynamics::ContactOwner* actor) override;
  void removeActor(box2D::dynamics::ContactOwner* actor) override;
  void resetSize() { setRegionSize(originalWidth, originalHeight); }
  void setRegionDiameter(double diameter) { setRegionSize(diameter, diameter); }
  // A box (or a circle) of that size in pixels, its top-left corner kept.
  void setRegionSize(double width, double height);

  void innerUpdate(double elapsed, bool hudCheck) override;
  void follow(Actor* other) override;
  double getWidth() const override { return regionWidth; }
  double getHeight() const override { return regionHeight; }
  bool isMouseOver() override;
  void setLocation(double x, double y) override;

 protected:
  Region(const Args& args) : Actor(Kind::Region, args) {}

 private:
  bool queued(const core::Array& queue, const Actor* actor) const;
  void drain(core::Array& queue, const core::Ref<core::Array>& listeners);
};

}  // namespace com::tessary::models
