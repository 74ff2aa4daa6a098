/*
 * Converts a sprite record and its nested animation records into model objects. Control runs from
 * read, which makes the Sprite first, to readAnimation for each animation record, which works out
 * the frame size and then calls readSimpleShapes and readShapes. Those two walk the same shape
 * list and each give a map keyed by shape identifier, one of pixel rectangles and one of physics
 * fixtures, so a shape can appear in both, in one or in neither. The geometry itself is left to
 * ShapeReader, and the same three static functions can be called by name.
 */
#include "io/SpriteReader.h"

#include <algorithm>
#include <cmath>

#include "box2D/dynamics/B2FixtureDef.h"
#include "core/ClassBuilder.h"
#include "core/Trace.h"
#include "engine/Engine.h"
#include "io/ShapeReader.h"
#include "io/zrf/Typedefs.h"
#include "io/zrf/actortype/ZrfAnimShape.h"
#include "io/zrf/actortype/ZrfAnimation.h"
#include "io/zrf/actortype/ZrfSprite.h"
#include "io/zrf/shape/ZrfCircle.h"
#include "io/zrf/shape/ZrfPoint.h"
#include "io/zrf/shape/ZrfPolygon.h"
#include "models/collision/Hitbox.h"
#include "models/actor/Animation.h"
#include "models/actor/Sprite.h"
#include "zrf/io/ZrfIntList.h"
#include "zrf/io/ZrfList.h"

namespace com::tessary::io {

namespace za = zrf::actortype;
using models::actor::Animation;
using models::actor::Sprite;

DD_DEFINE_CLASS(SpriteReader, "com.tessary.io.SpriteReader")

void SpriteReader::registerClass() {
  // By name the readers take an animation record; anything else reads
  // nothing.
  core::ClassBuilder<SpriteReader>(staticClass())
      .parent<AbstractReader>()
      .ctor<>()
      .staticFunction("readAnimation",
                      [](core::Args a) {
                        auto* record = core::arg(a, 0).as<za::ZrfAnimation>();
                        // The C++ functions take references, so both arguments are checked before
                        // they are dereferenced; a missing sprite gives null just as a missing
                        // record does.
                        auto* sprite = core::arg(a, 1).as<Sprite>();
                        return record && sprite ? core::Dynamic(readAnimation(*record, *sprite))
                                                : core::Dynamic();
                      })
      .staticFunction("readSimpleShapes",
                      [](core::Args a) {
                        auto* record = core::arg(a, 0).as<za::ZrfAnimation>();
                        return record ? core::Dynamic(readSimpleShapes(*record)) : core::Dynamic();
                      })
      .staticFunction("readShapes", [](core::Args a) {
        auto* record = core::arg(a, 0).as<za::ZrfAnimation>();
        // Arguments 1 and 2 are the width and height of a single frame, not of the whole sheet.
        return record ? core::Dynamic(readShapes(*record, core::arg(a, 1).toInt(), core::arg(a, 2).toInt()))
                      : core::Dynamic();
      });
}

bool SpriteReader::accepts(const std::string& typeName) const {
  // Typedefs::get() must run before ZRF_SPRITE is read, which the comma operator guarantees; the
  // static makes this happen on the first call only.
  static const std::string own = (zrf::Typedefs::get(), za::ZrfSprite::ZRF_SPRITE->getName());
  return typeName == own;
}

core::Ref<models::Resource> SpriteReader::read(::zrf::core::ZrfObject& object) const {
  // Unchecked cast: the caller must have had the type name confirmed by accepts.
  auto& r = static_cast<za::ZrfSprite&>(object);
  auto sprite = core::make<Sprite>(r.getId(), r.getAtlasID(), r.getName(), r.getDefaultAnimation(), r.getReadableImages());
  auto& list = r.getAnimations();
  for (int32_t i = 0, n = list.length(); i < n; ++i) {
    // The sprite has to exist by now because each animation is created with a pointer to it.
    auto a = readAnimation(list.getNext<za::ZrfAnimation>(), *sprite);
    // Stored under the animation's identifier, not its place in the list, so lookups such as the
    // one for the default animation go by animID.
    sprite->animations->set(a->animID, core::Dynamic(a));
  }
  return sprite;
}

core::Ref<Animation> SpriteReader::readAnimation(za::ZrfAnimation& r, Sprite& sprite) {
  const int32_t id = r.getId();
  std::string name = r.getName();
  const int32_t width = r.getWidth(), height = r.getHeight();
  const double originX = r.getOriginX(), originY = r.getOriginY();
  const int32_t numFrames = r.getNumFrames();
  int32_t across = r.getAcross(), down = r.getDown();
  // Both counts are divisors below, so zero or a negative number must be raised to 1 before the
  // frame size is computed. A grid of 0 by 4 becomes 1 by 4, keeping the valid count.
  if (across < 1 || down < 1) {
    DD_TRACE("Invalid frame grid: sprite " + std::to_string(sprite.ID) + " animation " + std::to_string(id));
    across = std::max(across, 1);
    down = std::max(down, 1);
  }
  // The division is done in double and the fraction dropped: a sheet 100 wide with 3 frames across
  // gives 33, not 33.3.
  const int32_t frameWidth = core::truncToInt(static_cast<double>(width) / across);
  const int32_t frameHeight = core::truncToInt(static_cast<double>(height) / down);
  auto simple = readSimpleShapes(r);
  // Takes the frame size, since physics shapes are centred on one frame; the simple rectangles
  // need no such size because they stay in the record's own coordinates.
  auto physics = readShapes(r, frameWidth, frameHeight);
  const bool loop = r.getLoop(), sync = r.getSync();
  auto durations = core::make<core::Array>();
  auto& stored = r.getDurations();
  // Each duration is rounded down to a multiple of 10, so 47 becomes 40 and anything from 0 to 9
  // becomes 0.
  for (int32_t i = 0, n = stored.length(); i < n; ++i)
    durations->push(core::truncToInt(std::floor(stored.readInt() / 10.0) * 10));
  return Animation::create(id, std::move(name), &sprite, simple, physics, loop, sync, width, height, originX, originY,
                           durations, numFrames, across, down);
}

core::Ref<core::IntMap> SpriteReader::readSimpleShapes(za::ZrfAnimation& r) {
  auto out = core::make<core::IntMap>();
  auto& shapes = r.getShapes();
  for (int32_t i = 0, n = shapes.length(); i < n; ++i) {
    // getNext takes no index and steps through the list, so it is called once per pass, also for
    // shapes that are then skipped.
    auto& s = shapes.getNext<za::ZrfAnimShape>();
    const int32_t id = s.getId(), groupID = s.getGroupID();
    const bool sensor = s.getSensor();
    core::Dynamic value = s.getShape();
    auto* polygon = value.as<zrf::shape::ZrfPolygon>();
    if (!polygon) continue;
    auto points = ShapeReader::readPoints(polygon->getPoints());
    // The point count is the only test made; the four points are not checked for forming an
    // upright rectangle.
    if (points.size() != 4) continue;
    // The hitbox is placed at the first point, while its size comes from the extent of all four.
    // Points (4,6), (20,6), (20,30), (4,30) give a 16 by 24 box at (4,6).
    const int32_t x0 = core::truncToInt(points[0].x), y0 = core::truncToInt(points[0].y);
    int32_t minX = 10000000, minY = 10000000, maxX = 0, maxY = 0;
    for (const auto& p : points) {
      minX = core::truncToInt(std::min<double>(minX, p.x));
      minY = core::truncToInt(std::min<double>(minY, p.y));
      maxX = core::truncToInt(std::max<double>(maxX, p.x));
      maxY = core::truncToInt(std::max<double>(maxY, p.y));
    }
    // Hitbox takes solidity where the record stores the opposite, so the sensor flag is negated.
    out->set(id, core::Dynamic(core::make<models::collision::Hitbox>(maxX - minX, maxY - minY, x0, y0, !sensor, groupID)));
  }
  return out;
}

core::Ref<core::IntMap> SpriteReader::readShapes(za::ZrfAnimation& r, int32_t frameWidth,
                                                 int32_t frameHeight) {
  // Read once per call, so the shapes of one animation share a scale. Shapes already built keep
  // the scale they were read with.
  const double physicsScale = Engine::physicsScale;
  auto out = core::make<core::IntMap>();
  auto& shapes = r.getShapes();
  for (int32_t i = 0, n = shapes.length(); i < n; ++i) {
    auto& s = shapes.getNext<za::ZrfAnimShape>();
    const int32_t id = s.getId();
    const bool sensor = s.getSensor();
    core::Dynamic value = s.getShape();
    core::Ref<box2D::collision::shapes::B2Shape> shape;
    if (auto* circle = value.as<zrf::shape::ZrfCircle>()) {
      auto& position = circle->getPosition();
      shape = ShapeReader::createCircle(circle->getRadius(), position.getX(), position.getY(), frameWidth, frameHeight,
                                        physicsScale);
    } else {
      auto* polygon = value.as<zrf::shape::ZrfPolygon>();
      // The record's own type name is what createPolygon uses to choose between a solid polygon
      // and a wireframe.
      std::string typeName = polygon ? polygon->getZrfType().getName() : std::string();
      std::vector<ShapeReader::Point> points;
      if (polygon) points = ShapeReader::readPoints(polygon->getPoints());
      // createPolygon may give null or an IntMap of edges, and a fixture can hold neither, so the
      // result is narrowed to B2Shape and tested below.
      shape = ShapeReader::createPolygon(typeName, points, frameWidth, frameHeight, physicsScale)
                  .asRef<box2D::collision::shapes::B2Shape>();
    }
    // Skipping here leaves no entry for the identifier, so users of the map must expect gaps.
    if (!shape) continue;
    auto def = core::make<box2D::dynamics::B2FixtureDef>();
    def->shape = shape;
    def->density = s.getDensity();
    def->friction = s.getFriction();
    def->restitution = s.getRestitution();
    def->isSensor = sensor;
    def->groupID = s.getGroupID();
    out->set(id, core::Dynamic(def));
  }
  return out;
}

}  // namespace com::tessary::io
