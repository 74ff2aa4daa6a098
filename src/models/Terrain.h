#pragma once
// A solid, immovable piece of a scene drawn as a polygon or a circle: ground
// and walls that are not tiles. An actor with a static body whose fixtures
// are in the terrain's group; without physics it has no body and collides
// with nothing. Holds the first shape it was given.

#include <vector>

#include "box2D/collision/shapes/B2Shape.h"
#include "models/Actor.h"

namespace com::tessary::models {

class Terrain : public Actor {
  DD_OBJECT(Terrain)

 public:
  using Shapes = std::vector<core::Ref<box2D::collision::shapes::B2Shape>>;

  // A terrain centred at (x, y) with its shapes (physics units, around the
  // centre) in the collision group.
  static core::Ref<Terrain> create(Engine* engine, double x, double y, const Shapes& shapes, int32_t groupID,
                                   int32_t fillColor = 0);

  bool isCircle = false;
  int32_t fillColor = 0;
  core::Ref<box2D::collision::shapes::B2Shape> copy;
  double originalWidth = 0, originalHeight = 0;
  double regionWidth = 0, regionHeight = 0;

  int32_t getFillColor() const { return fillColor; }
  void resetSize() { setRegionSize(originalWidth, originalHeight); }
  void setRegionDiameter(double diameter) { setRegionSize(diameter, diameter); }
  // One solid box (or circle) of that size in pixels, its top-left corner kept.
  void setRegionSize(double width, double height);

  void follow(Actor* other) override;
  double getWidth() const override { return regionWidth; }
  double getHeight() const override { return regionHeight; }
  void setLocation(double x, double y) override;

 protected:
  explicit Terrain(const Args& args) : Actor(Kind::Terrain, args) {}
};

}  // namespace com::tessary::models
