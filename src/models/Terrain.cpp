/*
 * Builds immovable terrain out of collision shapes and keeps its pixel size in step with its
 * fixtures. create passes the first shape to the Actor base, gives each further shape of a polygon
 * terrain its own fixture and measures the box around them all. setRegionSize later replaces every
 * fixture with a single box or circle. Shapes are in physics units and the region fields in
 * pixels, so sizes are converted on the way through. Scripts reach create through the constructor
 * registered at the end.
 */
#include "models/Terrain.h"

#include <algorithm>
#include <cmath>

#include "box2D/collision/B2AABB.h"
#include "box2D/collision/shapes/B2CircleShape.h"
#include "box2D/collision/shapes/B2PolygonShape.h"
#include "box2D/common/math/B2Transform.h"
#include "box2D/dynamics/B2Body.h"
#include "box2D/dynamics/B2Fixture.h"
#include "box2D/dynamics/B2FixtureDef.h"
#include "core/ClassBuilder.h"
#include "engine/Engine.h"
#include "models/RegionGeometry.h"

namespace com::tessary::models {

using box2D::collision::B2AABB;
using box2D::collision::shapes::B2CircleShape;
using box2D::collision::shapes::B2PolygonShape;
using box2D::collision::shapes::B2Shape;
using box2D::dynamics::B2Fixture;
using box2D::dynamics::B2FixtureDef;
using core::Dynamic;
using core::make;
using core::Ref;

DD_DEFINE_CLASS(Terrain, "com.tessary.models.Terrain")

namespace {

// Shared by create, for the shapes after the first, and by setRegionSize, so those fixtures get
// the same material and group. userData leads from a fixture back to its terrain.
B2FixtureDef solidDef(Terrain& t, const Ref<B2Shape>& shape, int32_t group) {
  B2FixtureDef fd;
  fd.isSensor = false;
  fd.userData = &t;
  fd.shape = shape;
  fd.density = 0.1;
  fd.friction = 1.0;
  fd.restitution = 0;
  fd.groupID = group;
  return fd;
}

}  // namespace

Ref<Terrain> Terrain::create(Engine* engine, double x, double y, const Shapes& shapes, int32_t groupID,
                             int32_t fillColor) {
  Args a;
  a.engine = engine;
  a.ID = -1;
  a.groupID = groupID;
  a.x = x;
  a.y = y;
  a.width = 1;
  a.height = 1;
  a.isStationary = true;
  if (!shapes.empty()) a.shape = Dynamic(shapes.front());
  Ref<Terrain> t(new Terrain(a));

  t->fillColor = fillColor;
  t->alwaysSimulate = true;
  t->isRegion = false;
  t->isTerrainRegion = true;
  t->copy = shapes.empty() ? nullptr : shapes.front();
  if (t->body) {
    t->body->setSleepingAllowed(true);
    t->body->setAwake(false);
    t->body->setIgnoreGravity(true);
  }
  const B2Shape* first = shapes.empty() ? nullptr : shapes.front().get();
  // The first shape decides for the whole list. After a polygon, the other shapes add fixtures and
  // widen the bounds; a circle is measured alone and later shapes are not used. With an empty list
  // both casts fail and the sizes stay 0.
  if (dynamic_cast<const B2PolygonShape*>(first)) {
    t->isCircle = false;
    B2AABB bounds = regiongeometry::boxOf(*first);
    // The base's fixture already covers the first shape; a second fixture of
    // it would report every touch twice.
    for (size_t i = 1; i < shapes.size(); ++i) {
      if (!shapes[i]) continue;
      if (t->body) t->body->createFixture(solidDef(*t, shapes[i], groupID));
      // Measured even when there is no body, so the terrain has the same size with and without
      // physics.
      const B2AABB box = regiongeometry::boxOf(*shapes[i]);
      // Grows the bounds to the union of both boxes: x from -1 to 1 joined with x from 0 to 3
      // gives -1 to 3, a width of 4 units.
      bounds.lowerBound.set(std::min(bounds.lowerBound.x, box.lowerBound.x), std::min(bounds.lowerBound.y, box.lowerBound.y));
      bounds.upperBound.set(std::max(bounds.upperBound.x, box.upperBound.x), std::max(bounds.upperBound.y, box.upperBound.y));
    }
    // Adding 0.5 before floor rounds to the nearest pixel: 63.6 becomes 64 and 63.4 becomes 63.
    // The original sizes are what resetSize goes back to.
    t->regionWidth = t->originalWidth =
        std::floor(Engine::toPixelUnits(std::abs(bounds.lowerBound.x - bounds.upperBound.x)) + 0.5);
    t->regionHeight = t->originalHeight =
        std::floor(Engine::toPixelUnits(std::abs(bounds.lowerBound.y - bounds.upperBound.y)) + 0.5);
  } else if (auto* circle = dynamic_cast<const B2CircleShape*>(first)) {
    t->isCircle = true;
    t->regionWidth = t->originalWidth = t->regionHeight = t->originalHeight =
        Engine::toPixelUnits(2 * circle->m_radius);
  }
  // Placement comes last, when the fixtures and the region size are already set.
  t->place(a);
  return t;
}

void Terrain::follow(Actor* other) { regiongeometry::follow(*this, other); }

void Terrain::setLocation(double x, double y) { regiongeometry::setLocation(*this, x, y); }

void Terrain::setRegionSize(double width, double height) {
  // Read before the fields are overwritten, because the corner at the end is worked out from the
  // old size.
  const double oldWidth = regionWidth, oldHeight = regionHeight;
  const double w = Engine::toPhysicalUnits(width), h = Engine::toPhysicalUnits(height);
  const Ref<B2Shape> shape = regiongeometry::shapeOfSize(isCircle, width, height);
  // The region size changes only together with the fixtures; without a body it keeps its old
  // value. The loop asks for the head of the list again each time, since the fixture it held is
  // destroyed.
  if (body && body->getFixtureList()) {
    while (B2Fixture* f = body->getFixtureList()) body->DestroyFixture(f);
    body->createFixture(solidDef(*this, shape, groupID));
    regionWidth = Engine::toPixelUnits(w);
    regionHeight = Engine::toPixelUnits(h);
  }
  // The corner stays: the centre moves by half the change of size.
  const double cornerX = getX(false) + cacheWidth * 0.5 - oldWidth / 2;
  // With getY at 100, a cached height of 20 and an old height of 60, the corner is 100 + 10 - 30 =
  // 80.
  const double cornerY = getY(false) + cacheHeight * 0.5 - oldHeight / 2;
  setLocation(cornerX, cornerY);
}

void Terrain::registerClass() {
  core::ClassBuilder<Terrain>(staticClass())
      .parent<Actor>()
      .constructor([](core::Args a) {
        // Entries that are no shapes are dropped here, and an argument that is no list counts as
        // an empty one, so create gets no null shape from a script.
        Shapes shapes;
        if (auto* list = core::arg(a, 3).as<core::Array>())
          for (const Dynamic& d : list->items())
            if (auto s = d.asRef<B2Shape>()) shapes.push_back(s);
        return Ref<core::Object>(create(core::arg(a, 0).as<Engine>(), core::arg(a, 1).toFloat(),
                                        core::arg(a, 2).toFloat(), shapes, core::arg(a, 4).toInt(),
                                        core::arg(a, 5).toInt()));
      })
      .field("isCircle", &Terrain::isCircle)
      .field("fillColor", &Terrain::fillColor)
      .field("copy", &Terrain::copy)
      .field("originalWidth", &Terrain::originalWidth)
      .field("originalHeight", &Terrain::originalHeight)
      .field("regionWidth", &Terrain::regionWidth)
      .field("regionHeight", &Terrain::regionHeight)
      .method("getFillColor", &Terrain::getFillColor)
      .method("resetSize", &Terrain::resetSize)
      .method("setRegionDiameter", &Terrain::setRegionDiameter)
      .method("setRegionSize", &Terrain::setRegionSize);
}

}  // namespace com::tessary::models
