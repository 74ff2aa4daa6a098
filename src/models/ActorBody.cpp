// The actor's physics body: made from a definition or from flags and shapes,
// rescaled with the drawing scale, compared and rebuilt when an animation
// brings other shapes, and given further fixtures by behaviours.
#include <algorithm>
#include <cmath>

#include "box2D/collision/B2AABB.h"
#include "box2D/collision/shapes/B2CircleShape.h"
#include "box2D/collision/shapes/B2PolygonShape.h"
#include "box2D/dynamics/B2Body.h"
#include "box2D/dynamics/B2BodyDef.h"
#include "box2D/dynamics/B2ContactListener.h"
#include "box2D/dynamics/B2Fixture.h"
#include "box2D/dynamics/B2FixtureDef.h"
#include "box2D/dynamics/B2World.h"
#include "box2D/dynamics/contacts/B2Contact.h"
#include "box2D/dynamics/contacts/B2ContactEdge.h"
#include "engine/Engine.h"
#include "models/Actor.h"
#include "models/GameModel.h"
#include "models/PhysicsMode.h"
#include "models/Region.h"
#include "models/actor/Collision.h"
#include "models/collision/Mask.h"
#include "utils/Utils.h"

namespace com::tessary::models {

using box2D::collision::shapes::B2CircleShape;
using box2D::collision::shapes::B2PolygonShape;
using box2D::collision::shapes::B2Shape;
using box2D::common::math::B2Vec2;
using box2D::dynamics::B2Body;
using box2D::dynamics::B2BodyDef;
using box2D::dynamics::B2Fixture;
using box2D::dynamics::B2FixtureDef;
using box2D::dynamics::B2World;
using core::Dynamic;
using core::make;
using core::Ref;

// The actor's own engine wins over the global one. With neither there is no world, so callers must
// test the result for null.
B2World* Actor::world() const {
  Engine* e = engine ? engine : Engine::engine.get();
  return e ? e->world.get() : nullptr;
}

// A body that is alone in the world's list has neither a previous nor a next neighbour, so the
// list head is compared as well.
bool Actor::bodyInWorld() const {
  if (!body) return false;
  B2World* w = world();
  if (!w || body->getWorld() != w) return false;
  return body->m_prev || body->m_next || w->getBodyList() == body.get();
}

// ---- making the body ----

void Actor::bodyFromDefinition(const Ref<B2BodyDef>& def) {
  // The switch is static, not a property of this body: one bullet turns continuous physics on, and
  // nothing here turns it off again.
  if (def->bullet) B2World::setContinuousPhysics(true);
  // These fields are written into the caller's own definition, which is then kept as bodyDef. The
  // user data is what leads from a body back to its actor, so it must be set before createBody
  // reads the definition.
  def->groupID = groupID;
  def->allowSleep = false;
  def->userData = this;
  bodyDef = def;
  B2World* w = world();
  if (!w) return;
  body = Ref<B2Body>(w->createBody(*def));
  if (!body) return;
  // asBox takes half extents, so this starting box is 2 by 2 physical units. It must come before
  // setMassData, because Box2D works out mass from density when a fixture is added and would
  // overwrite the definition's values. The mass data stays in md so that rebuildFixtures can apply
  // it again.
  body->createFixture2(B2PolygonShape::asBox(1, 1), 0.1);
  md = make<box2D::common::ValueRef<box2D::collision::shapes::B2MassData>>();
  md->value().mass = def->mass;
  md->value().I = def->aMass;
  body->setMassData(md->value());
  // Holds the scale the fixtures currently have, from which scaleBody works out its ratios. While
  // it is null, scaleBody does nothing.
  bodyScale = make<utils::PointObject>(1, 1);
}

void Actor::initBody(int32_t group, bool isSensor, bool isStationary, bool isKinematic, bool canRotate,
                     const Dynamic& shape) {
  auto def = make<B2BodyDef>();
  def->groupID = group;
  def->position->set(Engine::toPhysicalUnits(DisplayObject::x()), Engine::toPhysicalUnits(DisplayObject::y()));
  def->angle = 0;
  def->fixedRotation = !canRotate;
  def->allowSleep = false;
  // Stationary is tested first, so a body flagged both stationary and kinematic becomes static.
  def->type = isStationary ? B2Body::b2_staticBody : isKinematic ? B2Body::b2_kinematicBody : B2Body::b2_dynamicBody;
  def->userData = this;
  bodyDef = def;
  B2World* w = world();
  if (!w) return;
  // Adds to body, so it may be called only once createBody has succeeded.
  auto fixtureOf = [&](const Ref<B2Shape>& s, bool sensor, int32_t fixtureGroup) {
    B2FixtureDef fd;
    fd.shape = s;
    fd.density = 0.1;
    fd.friction = 1.0;
    fd.restitution = 0;
    fd.isSensor = sensor;
    fd.groupID = fixtureGroup;
    fd.userData = this;
    body->createFixture(fd);
  };
  body = Ref<B2Body>(w->createBody(*def));
  if (!body) return;
  // A list makes solid fixtures in the terrain group whatever isSensor says, and elements that are
  // not shapes are skipped. A single shape follows isSensor and takes the inherit group. Any other
  // value leaves the body without fixtures.
  if (auto* list = shape.as<core::Array>()) {
    for (const Dynamic& element : list->items())
      if (auto s = element.asRef<B2Shape>()) fixtureOf(s, false, GameModel::TERRAIN_GROUP_ID);
  } else if (auto s = shape.asRef<B2Shape>()) {
    fixtureOf(s, isSensor, GameModel::INHERIT_GROUP_ID);
  }
}

// Makes a body without fixtures. The definition is kept even when there is no world to create the
// body in; a null definition changes nothing.
void Actor::initFromBody(const Ref<B2BodyDef>& def) {
  if (!def) return;
  def->allowSleep = false;
  def->userData = this;
  bodyDef = def;
  if (B2World* w = world()) body = Ref<B2Body>(w->createBody(*def));
}

// Width and height are full sizes in drawing units and are halved for asBox: a width of 64 passes
// 32 to the conversion.
Ref<B2PolygonShape> Actor::createBox(double width, double height) {
  return B2PolygonShape::asBox(Engine::toPhysicalUnits(width * 0.5), Engine::toPhysicalUnits(height * 0.5));
}

// ---- scale ----

void Actor::updateBodyScale() {
  if (autoScale && physicsMode == PhysicsMode::NORMAL_PHYSICS && body && bodyDef &&
      bodyDef->type != B2Body::b2_staticBody && realScaleX != 0 && realScaleY != 0)
    scaleBody(realScaleX, realScaleY);
}

void Actor::scaleBody(double scaleX, double scaleY) {
  if (!body || !bodyScale) return;
  // A zero scale would collapse the fixtures and divide by zero next time.
  if (scaleX == 0 || scaleY == 0 || bodyScale->x == 0 || bodyScale->y == 0) return;
  // With no fixture to resize, the new scale is just recorded and becomes the base of the next
  // ratio.
  if (!body->getFixtureList()) {
    bodyScale->setTo(scaleX, scaleY);
    return;
  }
  const B2Vec2 c = body->getLocalCenter();
  // The shapes already carry the old scale, so a mirror is due only when the sign changes: going
  // from -1 to -2 doubles the size without flipping it again.
  const bool flipX = (scaleX < 0 && bodyScale->x > 0) || (scaleX > 0 && bodyScale->x < 0);
  const bool flipY = (scaleY < 0 && bodyScale->y > 0) || (scaleY > 0 && bodyScale->y < 0);
  // Ratios are relative to the present scale because the shapes are changed in place. Going from 2
  // to 3 gives 1.5, so a vertex 4 units from the centre moves to 6 units from it.
  const double fx = std::abs(scaleX) / std::abs(bodyScale->x), fy = std::abs(scaleY) / std::abs(bodyScale->y);
  // Kept between calls: a body is rescaled whenever its actor's scale or
  // animation changes.
  thread_local std::vector<B2Vec2> vertices;
  for (B2Fixture* f = body->getFixtureList(); f; f = f->getNext()) {
    B2Shape* s = f->getShape();
    if (auto* circle = dynamic_cast<B2CircleShape*>(s)) {
      // The signed ratio mirrors the circle's centre by itself, with no need of the flip flags. A
      // circle cannot become an ellipse, so its radius follows the horizontal ratio alone.
      const double kx = scaleX / bodyScale->x, ky = scaleY / bodyScale->y;
      circle->m_p.x = c.x + (circle->m_p.x - c.x) * kx;
      circle->m_p.y = c.y + (circle->m_p.y - c.y) * ky;
      circle->m_radius *= std::abs(kx);
    } else if (auto* poly = dynamic_cast<B2PolygonShape*>(s)) {
      vertices.clear();
      for (int32_t i = 0; i < poly->m_vertexCount; ++i) {
        double wx = (poly->m_vertices[i].x - c.x) * fx, wy = (poly->m_vertices[i].y - c.y) * fy;
        if (flipX) wx = -wx;
        if (flipY) wy = -wy;
        vertices.emplace_back(c.x + wx, c.y + wy);
      }
      // A mirror on one axis reverses the winding, and Box2D needs counter-clockwise vertices for
      // its normals to point outwards. Mirrors on both axes amount to a half turn and keep the
      // order.
      if (flipX != flipY) std::reverse(vertices.begin(), vertices.end());
      poly->setAsArray(vertices);
    }
  }
  bodyScale->setTo(scaleX, scaleY);
}

// ---- shape comparison ----

namespace {

// Whether two shapes count as the same: same class, and for polygons the same
// vertices, for circles the same radius and centre.
bool sameShape(const B2Shape* a, const B2Shape* b) {
  // The exact type match also makes the static casts below valid. A missing shape equals nothing,
  // not even another missing one.
  if (!a || !b || typeid(*a) != typeid(*b)) return false;
  if (auto* pa = dynamic_cast<const B2PolygonShape*>(a)) {
    auto* pb = static_cast<const B2PolygonShape*>(b);
    if (pa->m_vertexCount != pb->m_vertexCount) return false;
    // Vertices are compared exactly and in order, so the same square listed from another corner
    // counts as different.
    for (int32_t i = 0; i < pa->m_vertexCount; ++i)
      if (pa->m_vertices[i].x != pb->m_vertices[i].x || pa->m_vertices[i].y != pb->m_vertices[i].y) return false;
    return true;
  }
  if (auto* ca = dynamic_cast<const B2CircleShape*>(a)) {
    auto* cb = static_cast<const B2CircleShape*>(b);
    return ca->m_radius == cb->m_radius && ca->m_p.x == cb->m_p.x && ca->m_p.y == cb->m_p.y;
  }
  return true;
}

core::Array* fixtureDefs(core::StringMap* map, const std::string& name) {
  return map ? map->get(name).as<core::Array>() : nullptr;
}

}  // namespace

// True means the body's fixtures cannot be taken to match the default animation. Just the first
// fixture is compared, so a definition list with several shapes is reported as changed without a
// look at them.
bool Actor::defaultShapeChanged() {
  if (physicsMode != PhysicsMode::NORMAL_PHYSICS) return true;
  core::Array* defs = defaultAnim.isNull() ? nullptr : fixtureDefs(shapeMap.get(), defaultAnim.toString());
  B2Fixture* f = body ? body->getFixtureList() : nullptr;
  if (f && f->getShape()) {
    if (!defs || defs->empty() || defs->size() > 1) return true;
    auto* d = (*defs)[0].as<B2FixtureDef>();
    if (!d) return true;
    return !(f->groupID == d->groupID && f->isSensor() == d->isSensor && sameShape(f->getShape(), d->shape.get()));
  }
  // A body without fixtures has changed only if the default animation brings shapes.
  return defs && !defs->empty();
}

bool Actor::shapesDiffer(const std::string& from, const std::string& to) {
  core::Array* a = fixtureDefs(shapeMap.get(), from);
  core::Array* b = fixtureDefs(shapeMap.get(), to);
  // The sizes are equal by the last test, so it catches lists of two or more shapes, which count
  // as different without being compared. Two empty lists also end up as different, at the null
  // test below.
  if (!a || !b || a->size() != b->size() || (a->size() > 1 && b->size() > 1)) return true;
  auto* da = a->empty() ? nullptr : (*a)[0].as<B2FixtureDef>();
  auto* db = b->empty() ? nullptr : (*b)[0].as<B2FixtureDef>();
  if (!da || !db || da->isSensor != db->isSensor || da->groupID != db->groupID) return true;
  return !sameShape(da->shape.get(), db->shape.get());
}

// ---- the fixture rebuild of an animation switch ----

void Actor::rebuildFixtures(const std::string& name, const utils::PointObject* origin, double w, double h) {
  const double ox = origin ? origin->x : 0, oy = origin ? origin->y : 0;
  // Moves shapes from the frame's centre to its origin point: a frame 100 wide with its origin at
  // x 30 shifts them by 50 - 30 = 20 drawing units, converted to physical ones.
  const double offX = Engine::toPhysicalUnits(w / 2 - ox), offY = Engine::toPhysicalUnits(h / 2 - oy);

  // Every contact ends; regions this body was touching are remembered so the
  // actor stays in them when the new fixtures still overlap.
  std::vector<Ref<Region>> touched;
  for (auto* edge = body->getContactList(); edge; edge = edge->next) {
    if (B2Body* other = edge->other)
      if (auto* region = dynamic_cast<Region*>(other->getUserData()))
        if (edge->contact && edge->contact->isTouching()) touched.emplace_back(region);
  }
  // The contacts are collected and held before any is ended, so the callbacks cannot disturb the
  // walk over the body's list.
  std::vector<Ref<box2D::dynamics::contacts::B2Contact>> ending;
  for (auto* edge = body->getContactList(); edge; edge = edge->next)
    if (edge->contact) ending.emplace_back(edge->contact);
  for (auto& c : ending) box2D::dynamics::B2ContactListener::endContact(c.get());

  if (collisions)
    for (auto& entry : *collisions)
      if (auto* record = entry.second.as<actor::Collision>()) {
        // The points are given back while the old table still leads to the records;
        // newContactTables then replaces that table and resets the counts.
        record->freePoints();
        record->linkedCollision = nullptr;
      }
  newContactTables();

  while (B2Fixture* f = body->getFixtureList()) body->DestroyFixture(f);

  if (core::Array* defs = fixtureDefs(shapeMap.get(), name)) {
    for (const Dynamic& element : defs->items()) {
      auto* d = element.as<B2FixtureDef>();
      if (!d || !d->shape) continue;
      B2FixtureDef fd;
      // A friction of NUMBER_MAX_VALUE or more leaves both friction and restitution at the
      // defaults of B2FixtureDef.
      if (bodyDef && bodyDef->friction < utils::Utils::NUMBER_MAX_VALUE) {
        fd.friction = bodyDef->friction;
        fd.restitution = bodyDef->bounciness;
      }
      fd.density = d->density;
      fd.isSensor = d->isSensor;
      fd.groupID = d->groupID;
      fd.shape = d->shape;
      // The shifted shape is a new one. Moving the definition's own shape would add the offset
      // again at each switch to this animation.
      if (origin) {
        body->origin.set(Engine::toPhysicalUnits(-ox), Engine::toPhysicalUnits(-oy));
        if (auto* poly = dynamic_cast<B2PolygonShape*>(d->shape.get())) {
          std::vector<B2Vec2> moved;
          for (int32_t i = 0; i < poly->m_vertexCount; ++i)
            moved.emplace_back(poly->m_vertices[i].x + offX, poly->m_vertices[i].y + offY);
          fd.shape = B2PolygonShape::asArray(moved, 0);
        } else if (auto* circle = dynamic_cast<B2CircleShape*>(d->shape.get())) {
          auto c = make<B2CircleShape>(circle->m_radius);
          c->m_p.set(circle->m_p.x + offX, circle->m_p.y + offY);
          fd.shape = c;
        }
      }
      // Contact handling finds the actor through the fixture's user data, so a fixture without it
      // would belong to no actor.
      if (B2Fixture* f = body->createFixture(fd)) f->SetUserData(this);
    }
  }

  if (B2Fixture* mine = body->getFixtureList()) {
    // The new fixtures have their unscaled size, so the next scaleBody must measure from 1.
    bodyScale = make<utils::PointObject>(1, 1);
    for (auto& region : touched) {
      B2Fixture* theirs = region->body ? region->body->getFixtureList() : nullptr;
      // Bounding boxes of the first fixture on either side are compared, which is coarser than a
      // true contact test.
      if (theirs && theirs->getAABB().testOverlap(mine->getAABB())) region->addActor(this);
    }
  }
  // Destroying and adding fixtures makes Box2D recompute the mass, so the saved values go in last.
  if (md) body->setMassData(md->value());
}

// ---- fixtures added by behaviours ----

B2Fixture* Actor::makeFixture(const Ref<B2Shape>& shape) {
  if (!body || !shape) return nullptr;
  B2FixtureDef fd;
  fd.shape = shape;
  // Density grows with the definition's mass: a mass of 10 gives 1. Without a definition, density,
  // friction and restitution are all 0.
  fd.density = bodyDef ? bodyDef->mass * 0.1 : 0;
  fd.friction = bodyDef ? bodyDef->friction : 0;
  fd.restitution = bodyDef ? bodyDef->bounciness : 0;
  B2Fixture* f = body->createFixture(fd);
  if (f) f->SetUserData(this);
  return f;
}

void Actor::addRectangularShape(double x, double y, double width, double height) {
  if (physicsMode != PhysicsMode::NORMAL_PHYSICS) return;
  const double ox = currOffset ? currOffset->x : 0, oy = currOffset ? currOffset->y : 0;
  // x and y count from the actor's top left corner, while fixtures are placed from the body's
  // origin. With a half width of 50 and no offset, x 0 becomes -50 before conversion.
  const double x0 = Engine::toPhysicalUnits(x - halfWidth() - ox), y0 = Engine::toPhysicalUnits(y - halfHeight() - oy);
  const double w = Engine::toPhysicalUnits(width), h = Engine::toPhysicalUnits(height);
  // For positive sizes this corner order is counter-clockwise in Box2D's sense.
  const B2Vec2 v[4] = {B2Vec2(x0, y0), B2Vec2(x0 + w, y0), B2Vec2(x0 + w, y0 + h), B2Vec2(x0, y0 + h)};
  makeFixture(B2PolygonShape::asVector(v, 0));
}

void Actor::addCircularShape(double x, double y, double radius) {
  if (physicsMode != PhysicsMode::NORMAL_PHYSICS) return;
  auto circle = make<B2CircleShape>();
  circle->m_radius = Engine::toPhysicalUnits(radius);
  // Unlike a rectangle's corner, the centre is taken relative to the body, with no half size or
  // offset removed.
  circle->m_p.set(Engine::toPhysicalUnits(x), Engine::toPhysicalUnits(y));
  makeFixture(circle);
}

// Converts each vertex as it is added, using the offset of that moment; a later change of
// currOffset does not move vertices already in the list.
void Actor::addVertex(core::Array* vertices, double x, double y) {
  if (!vertices) return;
  const double ox = currOffset ? currOffset->x : 0, oy = currOffset ? currOffset->y : 0;
  vertices->push(Dynamic(make<box2D::common::ValueRef<B2Vec2>>(
      B2Vec2(Engine::toPhysicalUnits(x - halfWidth() - ox), Engine::toPhysicalUnits(y - halfHeight() - oy)))));
}

namespace {
// Unwraps the boxed vectors that addVertex stores. Elements of another type are dropped, and a
// null list gives an empty result.
std::vector<B2Vec2> vectorsOf(const core::Array* list) {
  std::vector<B2Vec2> out;
  if (!list) return out;
  for (const Dynamic& d : list->items())
    if (auto* v = d.as<box2D::common::ValueRef<B2Vec2>>()) out.push_back(v->value());
  return out;
}
}  // namespace

void Actor::addPolygonalShape(core::Array* vertices) {
  if (physicsMode != PhysicsMode::NORMAL_PHYSICS) return;
  const std::vector<B2Vec2> v = vectorsOf(vertices);
  // The vertices are already in physical units. Box2D expects them to form a convex outline in
  // counter-clockwise order.
  makeFixture(B2PolygonShape::asArray(v, 0));
}

// Works in any physics mode, unlike the add methods above.
B2Fixture* Actor::createFixture(const Ref<B2Shape>& shape) {
  if (!body) return nullptr;
  return makeFixture(shape);
}

B2Fixture* Actor::getLastCreatedFixture() {
  if (physicsMode != PhysicsMode::NORMAL_PHYSICS || !body) return nullptr;
  // Box2D puts a new fixture at the head of the body's list, so the head is the latest one.
  return body->getFixtureList();
}

void Actor::scaleShape(B2Shape* shape, const B2Vec2& centre, double factor) {
  if (auto* circle = dynamic_cast<B2CircleShape*>(shape)) {
    circle->m_radius *= factor;
  } else if (auto* poly = dynamic_cast<B2PolygonShape*>(shape)) {
    std::vector<B2Vec2> scaled;
    for (int32_t i = 0; i < poly->m_vertexCount; ++i) {
      B2Vec2& v = poly->m_vertices[i];
      // Scales the distance from the given centre: with centre 2 and factor 2, a vertex at 5 moves
      // to 8. The factor applies to the present size, so repeated calls multiply.
      v.x = (v.x - centre.x) * factor + centre.x;
      v.y = (v.y - centre.y) * factor + centre.y;
      scaled.push_back(v);
    }
    poly->setAsArray(scaled, 0);
  }
}

collision::Mask* Actor::set_shape(collision::Mask* mask) {
  // Setting the same mask again must stop here, or it would be detached from this actor and its
  // reference replaced for nothing.
  if (mask == _mask.get()) return mask;
  if (_mask) _mask->assignTo(nullptr);
  // The new mask is held before it is told of its actor. A null mask just detaches the old one.
  _mask = Ref<collision::Mask>(mask);
  if (!mask) return nullptr;
  mask->assignTo(this);
  return _mask.get();
}

}  // namespace com::tessary::models
