/*
 * Builds sensor areas and tells listeners which actors came in or went out. Arrivals and
 * departures change the table of contained IDs at once, while the news waits in two queues until
 * innerUpdate hands it out, arrivals before departures. With physics off, innerUpdate also finds
 * departures itself by testing hitboxes. Creation and resizing go through the shared geometry
 * helpers and keep the region's size in pixels, whereas shapes and fixtures are in physics units.
 */
#include "models/Region.h"

#include <cmath>

#include "box2D/collision/B2AABB.h"
#include "box2D/collision/shapes/B2CircleShape.h"
#include "box2D/collision/shapes/B2PolygonShape.h"
#include "box2D/common/math/B2Transform.h"
#include "box2D/dynamics/B2Body.h"
#include "box2D/dynamics/B2Fixture.h"
#include "box2D/dynamics/B2FixtureDef.h"
#include "core/ClassBuilder.h"
#include "core/ListenerList.h"
#include "engine/Engine.h"
#include "models/RegionGeometry.h"
#include "input/Input.h"
#include "models/ActorCasts.h"
#include "models/GameModel.h"
#include "models/collision/Mask.h"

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

DD_DEFINE_CLASS(Region, "com.tessary.models.Region")

namespace {

// The first shape's box seeds the bounds; each shape given widens them.
void widen(B2AABB& bounds, const B2Shape& shape) {
  B2AABB box;
  box2D::common::math::B2Transform identity;
  // The identity transform puts the box in the body's own frame, the same frame as the seed from
  // boxOf, so the two can be compared directly.
  identity.setIdentity();
  shape.computeAABB(box, identity);
  // Each side moves outwards only: bounds from -1 to 1 widened by a box from 0 to 3 become -1 to
  // 3.
  bounds.lowerBound.set(std::min(bounds.lowerBound.x, box.lowerBound.x), std::min(bounds.lowerBound.y, box.lowerBound.y));
  bounds.upperBound.set(std::max(bounds.upperBound.x, box.upperBound.x), std::max(bounds.upperBound.y, box.upperBound.y));
}

// Halves go up: 2.5 gives 3. The callers pass absolute sizes, so negative input does not arise.
double roundedPixels(double v) { return std::floor(v + 0.5); }

}  // namespace

// The actor base is built first from a, then the size is worked out from the bounds (physics off)
// or from the shapes (physics on), and place runs last. With physics on but no usable first shape,
// no size is set here and the region's width and height stay 0.
Ref<Region> Region::create(Engine* engine, double x, double y, const Shapes& shapes,
                           const std::optional<platform::geom::Rectangle>& bounds) {
  const bool physics = !Engine::NO_PHYSICS;
  Args a;
  a.engine = engine;
  // addActor and removeActor turn away actors with this ID, so a region that keeps it is not
  // recorded as being inside another region.
  a.ID = -1;
  a.groupID = GameModel::REGIONS_GROUP_ID;
  a.x = x;
  a.y = y;
  // With physics the 1 by 1 size is a placeholder; the real size is measured from the shapes
  // further down.
  a.width = physics ? 1 : (bounds ? bounds->width : 0);
  a.height = physics ? 1 : (bounds ? bounds->height : 0);
  if (physics && !shapes.empty()) a.shape = Dynamic(shapes.front());
  a.autoScale = !physics;
  Ref<Region> r(new Region(a));

  r->alwaysSimulate = true;
  r->isRegion = true;
  r->isTerrainRegion = false;
  r->solid = false;
  r->setName("Region");
  if (bounds) r->simpleBounds = *bounds;
  r->copy = shapes.empty() ? nullptr : shapes.front();
  // The table and both queues must be made together: addActor and removeActor test the table for
  // null but then use the queues without a test.
  r->containedActors = make<core::IntMap>();
  r->whenActorEntersListeners = make<core::Array>();
  r->whenActorExitsListeners = make<core::Array>();
  r->justAdded = make<core::Array>();
  r->justRemoved = make<core::Array>();

  if (!physics) {
    // A negative width in the bounds still gives a positive size. The original size is what
    // resetSize later returns to.
    r->regionWidth = r->originalWidth = r->cacheWidth = roundedPixels(std::abs(r->simpleBounds.width));
    r->regionHeight = r->originalHeight = r->cacheHeight = roundedPixels(std::abs(r->simpleBounds.height));
    // Needs the cached sizes set just above: 64 by 32 pixels gives an offset of (-32, -16).
    r->currOffset->setTo(-r->cacheWidth / 2, -r->cacheHeight / 2);
    r->resetReal(x, y);
  } else if (r->body) {
    r->body->setSleepingAllowed(true);
    r->body->setAwake(false);
    // Keeps scene gravity from pulling the region away from where it was placed.
    r->body->setIgnoreGravity(true);
    const B2Shape* first = shapes.empty() ? nullptr : shapes.front().get();
    // The first shape decides how the whole list is treated. A polygon first means a fixture for
    // each shape and a size that spans them all; a circle first means the size comes from that
    // circle alone. A null first shape fails both casts.
    if (dynamic_cast<const B2PolygonShape*>(first)) {
      r->isCircle = false;
      B2AABB bounds2 = regiongeometry::boxOf(*first);
      for (const auto& s : shapes) {
        if (!s) continue;
        B2FixtureDef fd;
        // A sensor fixture reports contacts without pushing bodies apart, so actors can pass
        // through the region.
        fd.isSensor = true;
        fd.userData = r.get();
        fd.shape = s;
        fd.density = 0.1;
        fd.friction = 1.0;
        fd.restitution = 0;
        fd.groupID = GameModel::INHERIT_GROUP_ID;
        r->body->createFixture(fd);
        widen(bounds2, *s);
      }
      // The span is converted to pixels before rounding: if the conversion gives 32.4, the width
      // kept is 32.
      r->regionWidth = r->originalWidth = r->cacheWidth =
          roundedPixels(Engine::toPixelUnits(std::abs(bounds2.lowerBound.x - bounds2.upperBound.x)));
      r->regionHeight = r->originalHeight = r->cacheHeight =
          roundedPixels(Engine::toPixelUnits(std::abs(bounds2.lowerBound.y - bounds2.upperBound.y)));
    } else if (auto* circle = dynamic_cast<const B2CircleShape*>(first)) {
      r->isCircle = true;
      // The diameter is kept unrounded, unlike the size of a polygon region.
      r->regionWidth = r->originalWidth = r->cacheWidth = Engine::toPixelUnits(2 * circle->m_radius);
      r->regionHeight = r->originalHeight = r->cacheHeight = Engine::toPixelUnits(2 * circle->m_radius);
    }
  }
  r->place(a);
  return r;
}

// The table changes as soon as an arrival or departure is recorded, so this can be true before the
// enter listeners have heard of the actor. A null actor is not contained.
bool Region::containsActor(const Actor* actor) const {
  return actor && containedActors && containedActors->exists(actor->ID);
}

bool Region::queued(const core::Array& queue, const Actor* actor) const {
  // The actor is wrapped as core::Object, the same form in which addActor and removeActor queue
  // it, so the search compares like with like.
  return queue.indexOf(Dynamic(static_cast<const core::Object*>(actor))) >= 0;
}

void Region::addActor(box2D::dynamics::ContactOwner* owner) {
  auto* actor = fastOwnerAs<Actor>(owner);
  if (!actor || actor->ID == -1 || !containedActors) return;
  // A repeated arrival, as from a second contact of the same actor, is dropped here, so one entry
  // is reported once.
  if (containedActors->exists(actor->ID)) return;
  containedActors->set(actor->ID, Dynamic(actor->ID));
  const Dynamic value(static_cast<const core::Object*>(actor));
  // An actor that left and came back before the next step cancels its queued departure, and the
  // listeners hear nothing. One that came and left in that time stays in both queues and is
  // reported as entering, then leaving.
  if (justRemoved->remove(value)) return;
  justAdded->push(value);
}

void Region::removeActor(box2D::dynamics::ContactOwner* owner) {
  auto* actor = fastOwnerAs<Actor>(owner);
  if (!actor || actor->ID == -1 || !containedActors) return;
  // Only an actor inside can leave: the world also ends contacts whose boxes
  // merely overlapped, and an exit heard for an actor that never entered
  // would break every listener that pairs the two. A departure already
  // queued took the actor out of the map, so it is not queued twice.
  if (!containedActors->remove(actor->ID)) return;
  justRemoved->push(Dynamic(static_cast<const core::Object*>(actor)));
}

void Region::drain(core::Array& queue, const Ref<core::Array>& listeners) {
  static const core::TracePos pos{"Region", 0, "com.tessary.models.Region", "innerUpdate"};
  while (!queue.empty()) {
    // The actor leaves the queue before its listeners run, and the loop tests the queue again
    // afterwards, so what a listener adds to it is delivered in the same drain. With no listener
    // list the entries are simply discarded.
    Dynamic actor = queue.pop();
    if (listeners) core::invokeListeners(*listeners, core::Args(&actor, 1), pos);
  }
}

void Region::innerUpdate(double, bool) {
  if (destroyed) return;
  // Holds a reference for the length of the step, since a listener may drop the last other one
  // while this method is still using the members.
  const Ref<Region> self(this);
  clearCollisionInfoList();
  // With physics off, departures are found by comparing hitboxes with every actor in the table.
  // Arrivals are not looked for here; they come through addActor.
  if (Engine::NO_PHYSICS && HITBOX && containedActors && engine) {
    for (auto& entry : *containedActors) {
      const int32_t id = entry.first;
      auto* actor = engine->getActor(id);
      if (!actor) continue;
      // An actor without a hitbox counts as no longer touching, and so as leaving.
      if (actor->HITBOX && HITBOX->collide(*actor->HITBOX)) continue;
      if (id == -1 || queued(*justRemoved, actor)) continue;
      containedActors->remove(id);
      justRemoved->push(Dynamic(static_cast<const core::Object*>(actor)));
    }
  }
  // Arrivals go first so that an actor in both queues is heard entering before it is heard
  // leaving.
  if (justAdded) drain(*justAdded, whenActorEntersListeners);
  if (justRemoved) drain(*justRemoved, whenActorExitsListeners);
  if (mouseOverListeners && !mouseOverListeners->empty()) mouseStateMachine();
}

// The pointer is shifted by the camera and divided by the scale to reach scene coordinates: mouse
// 300 with camera 100 at scale 2 is 200. The left and top edges belong to the region, the right
// and bottom edges do not, so a region at 10 that is 20 wide covers 10 up to but not including 30.
bool Region::isMouseOver() {
  const double mx = (Input::mouseX + Engine::cameraX) / Engine::SCALE;
  const double my = (Input::mouseY + Engine::cameraY) / Engine::SCALE;
  const double left = getX(true), top = getY(true);
  return left <= mx && top <= my && left + regionWidth > mx && top + regionHeight > my;
}

void Region::follow(Actor* other) { regiongeometry::follow(*this, other); }

// Takes the top-left corner, while the region stands at its centre: x 100 for a region 40 wide
// sets its x to 120.
void Region::setLocation(double x, double y) { regiongeometry::setLocation(*this, x, y); }

void Region::setRegionSize(double width, double height) {
  const double oldWidth = regionWidth, oldHeight = regionHeight;
  const double w = Engine::toPhysicalUnits(width), h = Engine::toPhysicalUnits(height);
  // A circle takes its diameter from the width; the height does not affect its shape.
  const Ref<B2Shape> shape = regiongeometry::shapeOfSize(isCircle, width, height);
  B2FixtureDef fd;
  fd.isSensor = true;
  fd.userData = this;
  fd.shape = shape;
  fd.groupID = GameModel::INHERIT_GROUP_ID;
  // Without a body that has fixtures, the stored size stays as it was. Otherwise all old fixtures
  // go first, so a region made of several polygons becomes a single box.
  if (body && body->getFixtureList()) {
    while (B2Fixture* f = body->getFixtureList()) body->DestroyFixture(f);
    body->createFixture(fd);
    regionWidth = cacheWidth = Engine::toPixelUnits(w);
    regionHeight = cacheHeight = Engine::toPixelUnits(h);
  }
  // Uses the sizes just stored: growing from 40 to 60 pixels wide adds 10 to getX(true). If
  // nothing was resized, both added terms are 0.
  setLocation(getX(true) + (regionWidth - oldWidth) / 2, getY(true) + (regionHeight - oldHeight) / 2);
}

void Region::registerClass() {
  core::ClassBuilder<Region>(staticClass())
      .parent<Actor>()
      .constructor([](core::Args a) {
        Shapes shapes;
        // A fourth argument that is no list gives a region without shapes, and entries that are no
        // shapes are dropped. No bounds can be passed this way.
        if (auto* list = core::arg(a, 3).as<core::Array>())
          for (const Dynamic& d : list->items())
            if (auto s = d.asRef<B2Shape>()) shapes.push_back(s);
        return Ref<core::Object>(create(core::arg(a, 0).as<Engine>(), core::arg(a, 1).toFloat(),
                                        core::arg(a, 2).toFloat(), shapes));
      })
      .field("isCircle", &Region::isCircle)
      .field("containedActors", &Region::containedActors)
      .field("copy", &Region::copy)
      .valueField("simpleBounds", &Region::simpleBounds)
      .field("regionWidth", &Region::regionWidth)
      .field("regionHeight", &Region::regionHeight)
      .field("originalWidth", &Region::originalWidth)
      .field("originalHeight", &Region::originalHeight)
      .field("whenActorEntersListeners", &Region::whenActorEntersListeners)
      .field("whenActorExitsListeners", &Region::whenActorExitsListeners)
      // The queues themselves; a write that is no list leaves them as they
      // were, since entries and exits heard from the world are queued there.
      .keptField("justAdded", &Region::justAdded)
      .keptField("justRemoved", &Region::justRemoved)
      .method("containsActor", &Region::containsActor)
      .method("getContainedActors", &Region::getContainedActors)
      .dynamicMethod("addActor",
                     [](Region& r, core::Args a) { return r.addActor(core::arg(a, 0).as<Actor>()), Dynamic(); })
      .dynamicMethod("removeActor",
                     [](Region& r, core::Args a) { return r.removeActor(core::arg(a, 0).as<Actor>()), Dynamic(); })
      .method("resetSize", &Region::resetSize)
      .method("setRegionDiameter", &Region::setRegionDiameter)
      .method("setRegionSize", &Region::setRegionSize);
}

}  // namespace com::tessary::models
