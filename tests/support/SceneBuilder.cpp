/*
 * Stands up a real Engine inside a test, over a temporary data set holding one scene, and gives
 * the test short ways to make sprites, actor types, actors and tiles and to advance time. Sprites
 * go into a table shared across the process, actor types refer to them by number, and place()
 * joins the two into an actor entered in the engine's tables. Much of the engine's state is
 * static, so only one Scene may live at a time: the constructor resets that state before filling
 * it, and the destructor takes the objects apart before resetting it again.
 */
#include "support/SceneBuilder.h"

#include <map>

#include "box2D/collision/shapes/B2PolygonShape.h"
#include "box2D/dynamics/B2BodyDef.h"
#include "box2D/dynamics/B2FixtureDef.h"
#include "box2D/dynamics/B2World.h"
#include "engine/Config.h"
#include "engine/Data.h"
#include "engine/Engine.h"
#include "engine/Universal.h"
#include "engine/registerClasses.h"
#include "models/GameModel.h"
#include "models/PhysicsMode.h"
#include "models/Scene.h"
#include "models/actor/ActorType.h"
#include "models/actor/Animation.h"
#include "models/actor/Collision.h"
#include "models/actor/CollisionPoint.h"
#include "models/actor/Group.h"
#include "models/actor/Sprite.h"
#include "models/collision/CollisionInfo.h"
#include "models/collision/Grid.h"
#include "models/collision/Hitbox.h"
#include "platform/display/BitmapData.h"
#include "support/GameDataSet.h"
#include "utils/motion/TweenManager.h"

namespace scenebuilder {

using box2D::common::math::B2Vec2;
using box2D::dynamics::B2BodyDef;
using core::Dynamic;
using core::make;
using core::Ref;
namespace models = com::tessary::models;

// Registration outlasts every Scene, so the flag lets only the first call in the process through.
void registerAllOnce() {
  static bool done = false;
  if (done) return;
  done = true;
  com::tessary::registerEngineAndBelow();
}

namespace {

// Called at both ends of a Scene's life, so that nothing static carries over from one test to the
// next. Config::data is not covered here; the constructor empties it itself.
void resetAll() {
  Engine::resetStatics();
  com::tessary::Data::resetStatics();
  models::GameModel::resetStatics();
  Actor::resetStatics();
  models::actor::Collision::resetStatics();
  models::actor::CollisionPoint::resetStatics();
  models::collision::CollisionInfo::resetStatics();
  models::actor::Animation::resetStatics();
  com::tessary::utils::motion::TweenManager::resetStatics();
}

// Sprites made by scenes, by identifier: actor types name theirs by number.
std::map<int32_t, Ref<Sprite>>& sprites() {
  // The table holds references, so a sprite lives until the Scene's destructor clears it, even
  // when the test drops its own.
  static std::map<int32_t, Ref<Sprite>> all;
  return all;
}

}  // namespace

Scene::Scene(Options options) : options_(std::move(options)) {
  registerAllOnce();
  resetAll();
  com::tessary::Config::data = Dynamic();
  // initSceneID must match the one scene listed below, and the stage size matches the logical and
  // screen sizes set further down.
  com::tessary::Config::loadFromString(std::string(R"({"stageWidth": 640, "stageHeight": 480, "initSceneID": 1,
      "gameScale": 1.0, "physicsMode": ")") + (options_.physics ? "NORMAL_PHYSICS" : "SIMPLE_PHYSICS") + "\"}",
                                       false);
  data_ = std::make_unique<gamedata::DataSet>();
  for (int32_t g : options_.groups) data_->groups.push_back({g, "Group" + std::to_string(g)});
  data_->pairs = options_.collide;
  data_->scenes = {{1, "Test"}};
  // Has to come before the Engine is made, because this is what points the assets at the new
  // files. Scene 1 has no record of its own here, so it is written as the plain 640 x 480 one; the
  // options' size is put over it afterwards.
  data_->write();

  Universal::logicalWidth = 640;
  Universal::logicalHeight = 480;
  root_ = make<Universal>();
  engine_ = make<Engine>(root_);
  Engine::screenWidth = 640;
  Engine::screenHeight = 480;
  Engine::screenWidthHalf = 320;
  Engine::screenHeightHalf = 240;
  Engine::sceneWidth = options_.width;
  Engine::sceneHeight = options_.height;
  // The loaded scene's model answers the scripts' size questions.
  if (engine_->scene) {
    engine_->scene->sceneWidth = options_.width;
    engine_->scene->sceneHeight = options_.height;
  }
  engine_->gravityX = options_.gravityX;
  engine_->gravityY = options_.gravityY;
  // Set before the world is made, as the world is given this member's address.
  gravity.set(options_.gravityX, options_.gravityY);
  if (!Engine::NO_PHYSICS) {
    // The scene load's camera has its body in the load's world: it is made
    // again in this one.
    if (engine_->camera) engine_->camera->destroy();
    // The old camera is destroyed above while the world its body belongs to is still held. The
    // second argument lets bodies at rest fall asleep.
    engine_->world = make<box2D::dynamics::B2World>(&gravity, true);
    engine_->loadCamera();
  }
  // The scene's run-time groups, one per group of the game.
  if (!engine_->groups) engine_->groups = make<core::IntMap>();
  // Only missing groups are added, so one the scene load already made keeps its object and its
  // members. enlist() and tiles() look groups up in this table.
  for (const auto& g : models::GameModel::get().groups)
    if (!engine_->groups->exists(g->ID))
      engine_->groups->set(g->ID, Dynamic(make<models::actor::Group>(g->ID, g->name)));
}

Scene::~Scene() {
  // The engine's clean-up lets the scene go as a switch does (it clears the
  // layers, which breaks the rings between actors and their layers); what a
  // test made beside the engine's tables is destroyed below.
  if (engine_) engine_->cleanup();
  // Destroying every actor breaks the rings through records and listeners.
  if (engine_ && engine_->allActors) {
    // The references are copied out first, so destroy may change the table without upsetting the
    // loop, and each actor stays alive through its own call.
    std::vector<Ref<Actor>> all;
    for (auto& entry : *engine_->allActors)
      if (auto* a = entry.second.as<Actor>()) all.emplace_back(a);
    for (auto& a : all) a->destroy();
  }
  // The one-element list just yields a null table when there is no engine. enlist() puts a typed
  // actor in this table as well as in allActors, so an actor can reach destroy a second time here.
  for (core::IntMap* pools : {engine_ ? engine_->recycledActorsOfType.get() : nullptr})
    if (pools)
      for (auto& entry : *pools)
        if (auto* list = entry.second.as<core::Array>())
          for (const Dynamic& d : list->items())
            if (auto* a = d.as<Actor>()) a->destroy();
  for (core::IntMap* table : {engine_ ? engine_->regions.get() : nullptr, engine_ ? engine_->terrainRegions.get() : nullptr})
    if (table)
      for (auto& entry : *table)
        if (auto* a = entry.second.as<Actor>()) a->destroy();
  // Actors from tiles() are never entered in allActors, so the loops above don't reach them.
  for (auto& a : extras_) a->destroy();
  extras_.clear();
  sprites().clear();
  engine_ = nullptr;
  root_ = nullptr;
  // The statics are reset once the engine and its root are let go, and the data set goes last,
  // taking its temporary folder with it.
  resetAll();
  data_.reset();
}

Engine& Scene::engine() const { return *engine_; }
box2D::dynamics::B2World* Scene::world() const { return engine_->world.get(); }

Ref<Sprite> Scene::sprite(double width, double height) {
  Anim a;
  a.width = width;
  a.height = height;
  return sprite(std::vector<Anim>{a});
}

// Gives every animation two sets of shapes, keyed alike from 0: hitboxes in pixels for simple
// physics and fixtures in world units for Box2D. Animations are numbered from 0 in the order
// given.
Ref<Sprite> Scene::sprite(const std::vector<Anim>& animations) {
  const int32_t id = nextSprite_++;
  auto s = make<Sprite>(id, 0, "Sprite" + std::to_string(id), 0, true);
  int32_t animID = 0;
  for (const Anim& a : animations) {
    // shapeWidth alone decides: above 0, both shapeWidth and shapeHeight are used, otherwise the
    // shape covers the whole frame.
    const double sw = a.shapeWidth > 0 ? a.shapeWidth : a.width, sh = a.shapeWidth > 0 ? a.shapeHeight : a.height;
    auto simple = make<core::IntMap>();
    auto physics = make<core::IntMap>();
    const int32_t boxes = a.twoShapes ? 2 : 1;
    for (int32_t k = 0; k < boxes; ++k) {
      // The hitbox takes the sensor flag inverted, and its sizes lose their fractions: 15.9
      // becomes 15. The fixture below keeps them.
      simple->set(k, Dynamic(make<models::collision::Hitbox>(static_cast<int32_t>(sw), static_cast<int32_t>(sh),
                                                             static_cast<int32_t>(a.shapeX),
                                                             static_cast<int32_t>(a.shapeY), !a.sensor,
                                                             a.shapeGroup)));
      auto def = make<box2D::dynamics::B2FixtureDef>();
      // Ten pixels make one world unit, and the centre is measured from the middle of the frame. A
      // 16 x 16 shape at 0, 0 in a 32 x 32 frame has its centre at (0 + 8 - 16) / 10 = -0.8 and
      // half sizes of 16 / 20 = 0.8, so it spans -1.6 to 0 on both axes: the top left quarter.
      const double cx = (a.shapeX + sw / 2 - a.width / 2) / 10, cy = (a.shapeY + sh / 2 - a.height / 2) / 10;
      def->shape = box2D::collision::shapes::B2PolygonShape::asOrientedBox(sw / 20, sh / 20, B2Vec2(cx, cy), 0);
      def->density = 1;
      def->isSensor = a.sensor;
      def->groupID = a.shapeGroup;
      physics->set(k, Dynamic(def));
    }
    auto durations = make<core::Array>();
    for (int32_t f = 0; f < a.frames; ++f) durations->push(Dynamic(100));
    // The width passed is that of all frames side by side, while the halves are those of a single
    // frame: three frames of 32 give 96 and 16.
    auto model = models::actor::Animation::create(animID, a.name, s.get(), simple, physics, a.looping, false,
                                                  static_cast<int32_t>(a.width * a.frames),
                                                  static_cast<int32_t>(a.height), a.width / 2, a.height / 2, durations,
                                                  a.frames, a.frames, 1);
    // Frames of real pixels, so the actor takes the animation's size.
    const int w = static_cast<int>(a.width * Engine::SCALE), h = static_cast<int>(a.height * Engine::SCALE);
    model->frames.clear();
    // Each frame gets its own colour, so a test can tell them apart: frame 0 is 0xFF3070C0, frame
    // 1 is 0xFF4080D0.
    for (int32_t f = 0; f < a.frames; ++f)
      model->frames.push_back(platform::display::BitmapData::create(w, h, true, 0xFF3070C0u + 0x101010u * f));
    model->graphicsLoaded = true;
    s->animations->set(animID, Dynamic(model));
    ++animID;
  }
  // Without this entry place() would not find the sprite, as an actor type carries only its
  // number.
  sprites()[id] = s;
  return s;
}

Ref<B2BodyDef> Scene::bodyDef(int32_t bodyType, bool fixedRotation) {
  auto def = make<B2BodyDef>();
  def->type = bodyType;
  def->fixedRotation = fixedRotation;
  return def;
}

// A null sprite is stored as -1. The body definition is held by the type, and place() hands the
// same one to every actor made from it.
Ref<ActorType> Scene::type(int32_t id, int32_t group, const Ref<Sprite>& sprite, int32_t physicsMode,
                           Ref<B2BodyDef> def) {
  if (!def) def = bodyDef();
  return make<ActorType>(id, 0, "Type" + std::to_string(id), group, sprite ? sprite->ID : -1,
                         make<core::StringMap>(), def, physicsMode, true, true, false);
}

// Enters an actor where the engine looks for it: by identifier, in its group, and by type. An
// actor with type -1 is left out of the type tables; for others the first of a type creates the
// list and later ones are appended.
void Scene::enlist(const Ref<Actor>& a) {
  Engine& e = *engine_;
  e.allActors->set(a->ID, Dynamic(a));
  if (auto* g = e.groups->get(a->groupID).as<models::actor::Group>()) g->addChild(Dynamic(a));
  if (a->typeID != -1) {
    for (core::IntMap* table : {e.actorsOfType.get(), e.recycledActorsOfType.get()}) {
      if (!table->exists(a->typeID)) table->set(a->typeID, Dynamic(make<core::Array>()));
      table->get(a->typeID).as<core::Array>()->push(Dynamic(a));
    }
  }
}

Ref<Actor> Scene::place(const Ref<ActorType>& t, double x, double y) {
  Actor::Args a;
  a.engine = engine_.get();
  // Incremented before use: with nextID at 7 the actor becomes 8, and nextID stays the last number
  // given out.
  a.ID = ++engine_->nextID;
  a.groupID = t->groupID;
  a.x = x;
  a.y = y;
  a.width = a.height = -1;
  auto it = sprites().find(t->spriteID);
  if (it != sprites().end()) a.sprite = it->second;
  a.behaviorValues = t->behaviorValues;
  a.actorType = t;
  a.bodyDef = Engine::NO_PHYSICS ? nullptr : t->bodyDef;
  a.autoScale = t->autoScale;
  a.ignoreGravity = t->ignoreGravity;
  a.physicsMode = t->physicsMode;
  Ref<Actor> actor = Actor::create(a);
  actor->setName(t->name);
  actor->internalUpdate(false, 0);
  actor->updateDrawingMatrix();
  // The actor is listed before its scripts are set up, so they can already find it in the engine's
  // tables.
  enlist(actor);
  actor->initScripts();
  return actor;
}

// Takes the arguments by value because it sets the engine in them. The caller picks the ID, which
// must be unused: enlist() stores by ID, so a repeated one replaces the earlier actor in
// allActors.
Ref<Actor> Scene::actor(Actor::Args args) {
  args.engine = engine_.get();
  Ref<Actor> actor = Actor::create(args);
  actor->internalUpdate(false, 0);
  actor->updateDrawingMatrix();
  enlist(actor);
  actor->initScripts();
  return actor;
}

// Makes one terrain actor whose shape is a grid the size of the scene. Cells are given as column,
// row: with 32 x 32 tiles, {2, 1} is the cell starting at x 64, y 32.
Ref<Actor> Scene::tiles(int32_t tileWidth, int32_t tileHeight, const std::vector<std::pair<int32_t, int32_t>>& solid) {
  auto grid = make<models::collision::Grid>(options_.width, options_.height, tileWidth, tileHeight);
  for (auto [column, row] : solid) grid->setTile(column, row);
  Actor::Args a;
  a.engine = engine_.get();
  a.ID = Actor::UNNAMED_ID;
  a.groupID = models::GameModel::TERRAIN_GROUP_ID;
  a.width = options_.width;
  a.height = options_.height;
  a.shape = Dynamic(grid);
  a.physicsMode = models::PhysicsMode::SIMPLE_PHYSICS;
  Ref<Actor> actor = Actor::create(a);
  if (auto* g = engine_->groups->get(a.groupID).as<models::actor::Group>()) g->addChild(Dynamic(actor));
  // Every tiles() actor has the same UNNAMED_ID, so a table keyed by ID could hold only one of
  // them. They are kept here instead, which also lets the destructor reach them.
  extras_.push_back(actor);
  return actor;
}

// Each round advances the engine by one fixed step and not by the clock, so a test sees the same
// elapsed time on every machine.
void Scene::step(int32_t n) {
  for (int32_t i = 0; i < n; ++i) engine_->update(Engine::STEP_SIZE);
}

}  // namespace scenebuilder
