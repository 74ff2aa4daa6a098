// Scene loading: the record file's actors, joints, regions, terrain regions,
// terrain outlines, layers, backgrounds and atlases, read forward once.
#include <cmath>
#include <stdexcept>

#include "behavior/BehaviorInstance.h"
#include "box2D/collision/shapes/B2CircleShape.h"
#include "box2D/collision/shapes/B2Shape.h"
#include "box2D/dynamics/joints/B2DistanceJointDef.h"
#include "box2D/dynamics/joints/B2LineJointDef.h"
#include "box2D/dynamics/joints/B2RevoluteJointDef.h"
#include "core/Trace.h"
#include "engine/Data.h"
#include "engine/DataLoadError.h"
#include "engine/Engine.h"
#include "graphics/BlendModes.h"
#include "io/AttributeValues.h"
#include "io/ShapeReader.h"
#include "io/zrf/Typedefs.h"
#include "io/zrf/scene/ZrfActorInstance.h"
#include "io/zrf/scene/ZrfScene.h"
#include "io/zrf/scene/layers/ZrfColorBackground.h"
#include "io/zrf/scene/layers/ZrfGradientBackground.h"
#include "io/zrf/scene/layers/ZrfImageBackground.h"
#include "io/zrf/scene/layers/ZrfInteractiveLayer.h"
#include "io/zrf/scene/layers/ZrfLayer.h"
#include "io/zrf/scene/physics/ZrfHingeJoint.h"
#include "io/zrf/scene/physics/ZrfJoint.h"
#include "io/zrf/scene/physics/ZrfRegion.h"
#include "io/zrf/scene/physics/ZrfSlidingJoint.h"
#include "io/zrf/scene/physics/ZrfStickJoint.h"
#include "io/zrf/scene/physics/ZrfTerrainRegion.h"
#include "io/zrf/shape/ZrfCircle.h"
#include "io/zrf/shape/ZrfPoint.h"
#include "io/zrf/shape/ZrfPolyRegion.h"
#include "io/zrf/shape/ZrfWireframe.h"
#include "models/Atlas.h"
#include "models/GameModel.h"
#include "models/Scene.h"
#include "models/actor/ActorType.h"
#include "models/background/ColorBackground.h"
#include "models/background/GradientBackground.h"
#include "models/scene/ActorInstance.h"
#include "models/scene/Layer.h"
#include "models/scene/RegionDef.h"
#include "models/scene/TerrainDef.h"
#include "models/scene/TileLayer.h"
#include "models/scene/Wireframe.h"
#include "models/scene/layers/BackgroundLayer.h"
#include "platform/assets/Assets.h"
#include "platform/io/ByteArray.h"
#include "utils/PolyDecompBayazit.h"
#include "zrf/io/ZrfDynamicList.h"
#include "zrf/io/ZrfIntList.h"
#include "zrf/io/ZrfList.h"
#include "zrf/ZrfError.h"
#include "zrf/io/ZrfReader.h"

namespace com::tessary::models {

using core::Dynamic;
using core::make;
namespace rz = io::zrf;
namespace js = box2D::dynamics::joints;

// What the record library refuses of the scene's record file leaves naming
// the file.
void Scene::load() try {
  // The record file is required and the tile file is not. The order matters: sizes come before the
  // grid check, the grid check before the tile layers, and the tile layers before the layers that
  // take them up. If a reader throws part way, the members already assigned keep their new values.
  const std::string base = "assets/data/scene-" + std::to_string(ID);
  core::Ref<platform::io::ByteArray> recordBytes = platform::assets::getBytes(base + ".zrf");
  if (!recordBytes) throw std::runtime_error("Missing scene file: " + base + ".zrf");
  auto reader = make<::zrf::io::ZrfReader>(rz::Typedefs::get(), false, true);
  // A scene file cut short is refused, not loaded as a scene of zeros.
  reader->setRefusesPastEnd(true);
  // The bytes are moved into the reader rather than copied, so recordBytes is of no further use
  // and is released on the next line.
  reader->readData(std::move(recordBytes->bytes()));
  recordBytes = nullptr;
  core::Ref<rz::scene::ZrfScene> record = reader->getRoot().asRef<rz::scene::ZrfScene>();
  // A file that parses but holds another kind of record at its root is refused here.
  if (!record) throw std::runtime_error("Unexpected root in scene file: " + base + ".zrf");

  const int32_t depth = record->getDepth();
  sceneWidth = record->getWidth();
  sceneHeight = record->getHeight();
  tileWidth = record->getTileWidth();
  tileHeight = record->getTileHeight();
  gravityX = record->getGravityX();
  gravityY = record->getGravityY();
  // Made before the tile layers are read, because that step adds to it. Without a tile file the
  // list is empty rather than null.
  animatedTiles = make<core::Array>();
  actors = readActors(record->getActorInstances());
  behaviorValues = io::AttributeValues::readBehaviors(record->getSnippets());
  // Guarantees a table, both for the event entry below and for later readers.
  if (!behaviorValues) behaviorValues = make<core::StringMap>();
  // Zero is a valid ID and a negative one means there is no event behaviour. ID 12 is stored under
  // "12" with no values, replacing an entry already read under that key.
  if (const int32_t eventID = record->getEventSnippetID(); eventID >= 0)
    behaviorValues->set(std::to_string(eventID),
                        Dynamic(make<behavior::BehaviorInstance>(eventID, make<core::StringMap>())));
  joints = readJoints(record->getJoints());
  regions = readRegions(record->getRegions());
  terrainRegions = readTerrainRegions(record->getTerrainRegions());
  wireframes = readWireframes(record->getTerrain());

  // A grid too large to hold, or of cells under one pixel, is refused whole:
  // every tile layer is empty, without a collision grid.
  const int64_t cells = tileWidth > 0 && tileHeight > 0
                            ? static_cast<int64_t>(std::floor(sceneWidth / static_cast<double>(tileWidth))) *
                                  static_cast<int64_t>(std::floor(sceneHeight / static_cast<double>(tileHeight)))
                            : 0;
  // A 640 by 480 scene with 32-pixel tiles has 20 * 15 = 300 cells and passes; exactly
  // MAX_GRID_CELLS also passes. The count is done in 64 bits because the product of two 32-bit
  // sizes can overflow 32. It is 0 for tile sizes below 1, which the earlier tests refuse.
  gridRefused_ = tileWidth < 1 || tileHeight < 1 || sceneWidth < 1 || sceneHeight < 1 || cells > MAX_GRID_CELLS;
  // Reset for each load, so that a tile file ending early is traced again when the scene is
  // entered once more.
  tileFileShort_ = false;
  core::Ref<core::IntMap> tileLayers;
  if (gridRefused_) {
    DD_TRACE("Scene " + std::to_string(ID) + ": tile grid refused");
    // With an empty table, readAllLayers makes a blank tile layer for each interactive layer, 0 by
    // 0 because the grid was refused.
    tileLayers = make<core::IntMap>();
  } else {
    core::Ref<platform::io::ByteArray> tiles = platform::assets::getBytes(base + ".scn");
    // The byte order must be set before the first number is read from the data.
    if (tiles) tiles->endian = platform::io::Endian::Big;
    tileLayers = readRawLayers(tiles.get(), depth);
  }
  // Must follow the tile layers, since each interactive layer picks up its tiles by ID from that
  // table.
  layers = readAllLayers(record->getLayers(), *tileLayers);
  retainsAtlases = record->getRetainAtlases();
  // A scene that retains atlases lists none of its own, and its member list is not read.
  atlases = retainsAtlases ? std::vector<int32_t>() : readAtlases(record->getAtlasMembers());
} catch (const ::zrf::ZrfError&) {
  // Only errors of the record library come this way; the runtime errors thrown above for a missing
  // file or a wrong root pass through with their own text.
  DataLoadError::rethrowReading("assets/data/scene-" + std::to_string(ID) + ".zrf");
}

// Only whole tiles count: a width of 650 with 32-pixel tiles gives 20 columns, and the last 10
// pixels have no cells. The test on tileWidth also avoids a division by zero before the first
// load, when the size is still 0.
int32_t Scene::gridColumns() const {
  return gridRefused_ || tileWidth < 1 ? 0 : core::truncToInt(std::floor(sceneWidth / static_cast<double>(tileWidth)));
}

// Same rule as gridColumns, for the height.
int32_t Scene::gridRows() const {
  return gridRefused_ || tileHeight < 1 ? 0
                                        : core::truncToInt(std::floor(sceneHeight / static_cast<double>(tileHeight)));
}

// ---- actors ----

core::Ref<core::IntMap> Scene::readActors(::zrf::io::ZrfList& list) {
  // Instances refused by readActorInstance are left out, so the table can be smaller than the
  // list. If two records share an element ID, the later one replaces the earlier.
  auto result = make<core::IntMap>();
  for (int32_t i = 0, n = list.length(); i < n; ++i)
    if (core::Ref<scene::ActorInstance> instance = readActorInstance(list.getNext<rz::scene::ZrfActorInstance>()))
      result->set(instance->elementID, Dynamic(instance));
  return result;
}

// All fields are fetched before the actor type is checked, so a refused record has been read like
// an accepted one. The game's resources must be loaded beforehand, or each instance counts as
// having no type.
core::Ref<scene::ActorInstance> Scene::readActorInstance(rz::scene::ZrfActorInstance& r) {
  const int32_t elementID = r.getAid(), x = r.getX(), y = r.getY();
  double scaleX = r.getScaleX(), scaleY = r.getScaleY();
  const int32_t layerID = r.getZ(), orderInLayer = r.getOrderInLayer();
  // The fraction is cut off, not rounded: 45.9 becomes 45.
  const int32_t angle = core::truncToInt(r.getAngle());
  const int32_t groupID = r.getGroupID(), actorID = r.getId();
  const bool customized = r.getCustomized();
  // An instance that is not customised gets null instead of a table of its own values.
  core::Ref<core::StringMap> values = customized ? io::AttributeValues::readBehaviors(r.getSnippets()) : nullptr;
  // A resource of another kind counts as missing.
  if (!dynamic_cast<actor::ActorType*>(Data::get().resource(actorID))) return nullptr;
  // A zero on either axis resets both, so a scale of (0, 2) becomes (1, 1). This keeps an actor
  // from being scaled to nothing.
  if (scaleX == 0 || scaleY == 0) scaleX = scaleY = 1.0;
  auto instance = make<scene::ActorInstance>(elementID, x, y, scaleX, scaleY, layerID, orderInLayer, angle, groupID,
                                             actorID, values, customized);
  // The group of the actor type takes precedence over the one stored in the record.
  if (instance->actorType) instance->groupID = instance->actorType->groupID;
  return instance;
}

// ---- joints ----

core::Ref<core::IntMap> Scene::readJoints(::zrf::io::ZrfDynamicList& list) {
  // The entries are read as untyped objects because stick, hinge and sliding joints share one
  // list. Records that give no definition are skipped, and a repeated joint ID replaces the
  // earlier definition.
  auto result = make<core::IntMap>();
  for (int32_t i = 0, n = list.length(); i < n; ++i)
    if (core::Ref<js::B2JointDef> def = readJoint(list.readObject())) result->set(def->ID, Dynamic(def));
  return result;
}

core::Ref<js::B2JointDef> Scene::readJoint(const Dynamic& record) {
  // A value that is no joint record is dropped without a trace, whereas a joint of an unknown kind
  // is traced below.
  auto* joint = record.as<rz::scene::physics::ZrfJoint>();
  if (!joint) return nullptr;
  const int32_t id = joint->getId(), actor1 = joint->getActor1(), actor2 = joint->getActor2();
  const bool collide = joint->getCollide();
  core::Ref<js::B2JointDef> def;
  // The record's kind picks the definition class. Each branch fills in just the settings of its
  // kind; what all joints share is set once after the branches.
  if (auto* stick = record.as<rz::scene::physics::ZrfStickJoint>()) {
    auto d = make<js::B2DistanceJointDef>();
    d->dampingRatio = stick->getDamping();
    d->frequencyHz = stick->getFrequency();
    def = d;
  } else if (auto* hinge = record.as<rz::scene::physics::ZrfHingeJoint>()) {
    auto d = make<js::B2RevoluteJointDef>();
    d->enableLimit = hinge->getLimit();
    d->enableMotor = hinge->getMotor();
    d->lowerAngle = hinge->getLower();
    d->upperAngle = hinge->getUpper();
    d->maxMotorTorque = hinge->getTorque();
    d->motorSpeed = hinge->getSpeed();
    def = d;
  } else if (auto* sliding = record.as<rz::scene::physics::ZrfSlidingJoint>()) {
    auto d = make<js::B2LineJointDef>();
    d->enableLimit = sliding->getLimit();
    d->enableMotor = sliding->getMotor();
    d->lowerTranslation = sliding->getLower();
    d->upperTranslation = sliding->getUpper();
    d->maxMotorForce = sliding->getForce();
    d->motorSpeed = sliding->getSpeed();
    // The axis is taken over as stored, without being brought to unit length here.
    d->localAxisA.set(sliding->getX(), sliding->getY());
    def = d;
  } else {
    DD_TRACE("Error: unsuppported joint type: " + joint->getZrfType().getName());
    return nullptr;
  }
  // The two actors are kept as numbers; no bodies are attached to the definition at this point.
  def->ID = id;
  def->actor1 = actor1;
  def->actor2 = actor2;
  def->collideConnected = collide;
  return def;
}

// ---- regions and terrain regions ----

namespace {

// Copies the vertices out as plain values in the same order, the form createPolygon takes.
std::vector<platform::geom::Point> piecePoints(const utils::PolyDecompBayazit& piece) {
  std::vector<platform::geom::Point> points;
  points.reserve(piece.size());
  for (int i = 0; i < static_cast<int>(piece.size()); ++i) points.push_back(piece.at(i).value());
  return points;
}

// Wraps each point in its own object, since the decomposition works on a list of references to
// points.
std::vector<core::Ref<utils::PointObject>> polygonPoints(::zrf::io::ZrfList& list) {
  std::vector<core::Ref<utils::PointObject>> points;
  for (const platform::geom::Point& p : io::ShapeReader::readPoints(list))
    points.push_back(make<utils::PointObject>(p.x, p.y));
  return points;
}

// Used for trace texts. Record types are named first, then other objects by class; a value that is
// no object, such as a number, also comes out as "null".
std::string typeNameOf(const Dynamic& value) {
  if (auto* record = value.as<::zrf::core::ZrfObject>()) return record->getZrfType().getName();
  if (core::Object* o = value.asObject()) return std::string(o->getClass().shortName());
  return "null";
}

// Joins the points with commas in brackets; an empty piece gives "[]".
std::string textOf(const utils::PolyDecompBayazit& piece) {
  std::string text = "[";
  for (int i = 0; i < static_cast<int>(piece.size()); ++i) text += (i ? "," : "") + piece.at(i).toString();
  return text + "]";
}

}  // namespace

// Called once for each piece of a decomposed outline, because Box2D polygon shapes must be convex
// and an outline need not be. Relies on the caller having set currW and currH for the whole
// outline and having cleared shapeList.
void Scene::addPolygonRegion(const utils::PolyDecompBayazit& piece) {
  DD_TRACE("THE POLY: " + textOf(piece));
  DD_TRACE(std::to_string(currW) + ", " + std::to_string(currH));
  Dynamic shape = io::ShapeReader::createPolygon("ZrfPolyRegion", piecePoints(piece), currW, currH,
                                                 Engine::physicsScale);
  // A piece that yields no shape is left out, so an outline can end with fewer shapes than pieces.
  if (auto s = shape.asRef<box2D::collision::shapes::B2Shape>()) shapeList.push_back(s);
}

// Terrain pieces are built exactly like region pieces, into the same list.
void Scene::addPolygonTerrain(const utils::PolyDecompBayazit& piece) { addPolygonRegion(piece); }

core::Ref<core::IntMap> Scene::readRegions(::zrf::io::ZrfList& list) {
  // Keyed by region ID, so a repeated ID keeps the last definition read.
  auto result = make<core::IntMap>();
  for (int32_t i = 0, n = list.length(); i < n; ++i)
    if (core::Ref<scene::RegionDef> def = readRegion(list.getNext<rz::scene::physics::ZrfRegion>()))
      result->set(def->ID, Dynamic(def));
  return result;
}

// With physics on, the outline becomes shapes in shapeList; with physics off, just a bounding
// rectangle is made and the list stays empty. The position is passed on as stored, unlike that of
// a terrain region, which is converted to physics units.
core::Ref<scene::RegionDef> Scene::readRegion(rz::scene::physics::ZrfRegion& r) {
  const int32_t id = r.getId();
  const std::string name = r.getName();
  const int32_t x = r.getX(), y = r.getY();
  // The list is shared by all regions and terrain regions, so without this the definition would
  // also receive the shapes of the one read before it.
  shapeList.clear();
  Dynamic shape = r.getShape();
  std::optional<platform::geom::Rectangle> bounds;
  if (auto* poly = shape.as<rz::shape::ZrfPolyRegion>()) {
    // Set before the decomposition starts, because the callback reads both when it builds each
    // piece.
    currW = poly->getWidth();
    currH = poly->getHeight();
    if (Engine::NO_PHYSICS)
      bounds = platform::geom::Rectangle(0, 0, currW, currH);
    else
      utils::PolyDecompBayazit(polygonPoints(poly->getPoints()))
          .decompose([this](const utils::PolyDecompBayazit& piece) { addPolygonRegion(piece); });
  } else if (auto* circle = shape.as<rz::shape::ZrfCircle>()) {
    const double radius = circle->getRadius();
    if (Engine::NO_PHYSICS) {
      // The rectangle encloses the circle: a radius of 16 gives 32 by 32.
      bounds = platform::geom::Rectangle(0, 0, 2 * radius, 2 * radius);
    } else {
      auto c = make<box2D::collision::shapes::B2CircleShape>();
      c->m_radius = Engine::toPhysicalUnits(radius);
      shapeList.push_back(c);
    }
  } else {
    // The shape is skipped but the region is not: its definition is still made, with neither
    // shapes nor bounds.
    DD_TRACE("Invalid shape skipped: " + typeNameOf(shape));
  }
  // shapeList keeps the shapes of the last region read until the next one.
  return make<scene::RegionDef>(shapeList, id, name, x, y, 0, bounds);
}

core::Ref<core::IntMap> Scene::readTerrainRegions(::zrf::io::ZrfList& list) {
  // Built like the region table, with a later definition replacing an earlier one of the same ID.
  auto result = make<core::IntMap>();
  for (int32_t i = 0, n = list.length(); i < n; ++i)
    if (core::Ref<scene::TerrainDef> def = readTerrainRegion(list.getNext<rz::scene::physics::ZrfTerrainRegion>()))
      result->set(def->ID, Dynamic(def));
  return result;
}

core::Ref<scene::TerrainDef> Scene::readTerrainRegion(rz::scene::physics::ZrfTerrainRegion& r) {
  const int32_t id = r.getId();
  const std::string name = r.getName();
  const int32_t groupID = r.getGroupID();
  // Converted to physics units here, so the definition holds its position in the same units as its
  // shapes.
  const double x = Engine::toPhysicalUnits(r.getX()), y = Engine::toPhysicalUnits(r.getY());
  const int32_t color = r.getColor();
  // Clears what the previous region or terrain region left in the shared list.
  shapeList.clear();
  Dynamic shape = r.getShape();
  if (auto* poly = shape.as<rz::shape::ZrfPolyRegion>()) {
    currW = poly->getWidth();
    currH = poly->getHeight();
    // Runs whatever the physics setting, since there is no bounding rectangle to fall back on as
    // there is for regions.
    utils::PolyDecompBayazit(polygonPoints(poly->getPoints()))
        .decompose([this](const utils::PolyDecompBayazit& piece) { addPolygonTerrain(piece); });
  } else if (auto* circle = shape.as<rz::shape::ZrfCircle>()) {
    auto c = make<box2D::collision::shapes::B2CircleShape>();
    c->m_radius = Engine::toPhysicalUnits(circle->getRadius());
    shapeList.push_back(c);
  } else {
    // As with regions, the definition is still made, with an empty shape list.
    DD_TRACE("Invalid shape skipped: " + typeNameOf(shape));
  }
  return make<scene::TerrainDef>(shapeList, id, name, x, y, groupID, color);
}

core::Ref<core::Array> Scene::readWireframes(::zrf::io::ZrfList& list) {
  auto result = make<core::Array>();
  // Without physics the result is an empty list, not null, and the records are not read.
  if (Engine::NO_PHYSICS) return result;
  for (int32_t i = 0, n = list.length(); i < n; ++i) {
    auto& r = list.getNext<rz::shape::ZrfWireframe>();
    const double x = r.getPosition().getX(), y = r.getPosition().getY();
    // For this type name the result is read as a table, where the polygon regions expect a shape:
    // entries 1 and 2 are taken as numbers and entry 0 is passed on as it is.
    Dynamic made = io::ShapeReader::createPolygon("ZrfWireframe", io::ShapeReader::readPoints(r.getPoints()), 0, 0,
                                                  Engine::physicsScale);
    auto* parts = made.as<core::IntMap>();
    // An outline that gives no table is skipped, so positions in the result need not match
    // positions in the record list.
    if (!parts) continue;
    result->push(Dynamic(make<scene::Wireframe>(x, y, parts->get(1).toFloat(), parts->get(2).toFloat(), parts->get(0),
                                                nullptr)));
  }
  return result;
}

// ---- layers, backgrounds, atlases ----

core::Ref<core::IntMap> Scene::readAllLayers(::zrf::io::ZrfDynamicList& list, core::IntMap& tileLayers) {
  auto result = make<core::IntMap>();
  for (int32_t i = 0, n = list.length(); i < n; ++i) {
    Dynamic record = list.readObject();
    // Background colours share the list with the layers but get no entry in the table. If there
    // are several, the last one read stays.
    if (record.as<rz::scene::layers::ZrfColorBackground>() || record.as<rz::scene::layers::ZrfGradientBackground>()) {
      colorBackground = readColorBackground(record);
      continue;
    }
    auto* layer = record.as<rz::scene::layers::ZrfLayer>();
    if (!layer) continue;
    const int32_t id = layer->getId(), order = layer->getOrder();
    const std::string name = layer->getName();
    const double sx = layer->getScrollFactorX(), sy = layer->getScrollFactorY();
    // The record stores a percentage: 50 becomes 0.5.
    const double opacity = layer->getOpacity() / 100.0;
    const int blend = scene::layers::RegularLayer::blendModeOf(graphics::BlendModes::get(layer->getBlendmode()));
    if (record.as<rz::scene::layers::ZrfInteractiveLayer>()) {
      core::Ref<scene::TileLayer> tiles = tileLayers.get(id).asRef<scene::TileLayer>();
      // An interactive layer without tiles of its own gets a blank tile layer of the full grid
      // size, so each Layer made here has one.
      if (!tiles) tiles = make<scene::TileLayer>(id, this, gridColumns(), gridRows());
      tiles->setName(name);
      result->set(id, Dynamic(make<scene::Layer>(id, name, order, sx, sy, opacity, blend, tiles)));
    } else if (auto* image = record.as<rz::scene::layers::ZrfImageBackground>()) {
      // Image backgrounds go into the same table as interactive layers, so the two must not share
      // IDs, or the later replaces the earlier. A layer record of another kind is not added.
      result->set(id, Dynamic(make<scene::layers::BackgroundLayer>(id, name, order, sx, sy, opacity, blend,
                                                                   image->getResourceID(), image->getCustomScroll())));
    }
  }
  return result;
}

// Tests the record's kind again, because it can also be called by name with a value of any kind,
// for which it returns null.
core::Ref<Resource> Scene::readColorBackground(const Dynamic& record) {
  if (auto* color = record.as<rz::scene::layers::ZrfColorBackground>())
    return make<background::ColorBackground>(color->getColor());
  if (auto* gradient = record.as<rz::scene::layers::ZrfGradientBackground>())
    return make<background::GradientBackground>(gradient->getColor1(), gradient->getColor2());
  return nullptr;
}

std::vector<int32_t> Scene::readAtlases(::zrf::io::ZrfIntList& list) {
  std::vector<int32_t> result;
  // The game model must exist and know its atlases before a scene is loaded, as the filter below
  // looks each one up.
  const GameModel& model = GameModel::get();
  for (int32_t i = 0, n = list.length(); i < n; ++i) {
    // Reading moves the list forward, so it happens for every entry, including those then left
    // out. The order of the list is kept, and an ID listed twice appears twice.
    const int32_t id = list.readInt();
    // An unknown atlas is left out, as are those every scene has.
    if (const Atlas* atlas = model.atlas(id); atlas && !atlas->allScenes) result.push_back(id);
  }
  return result;
}

}  // namespace com::tessary::models
