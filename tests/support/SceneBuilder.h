#pragma once
// Test and benchmark helper: a running engine over a small game data set,
// with a physics world (or none), the scene's groups and collision map, and
// sized sprites, actor types and actors made the way scene loading makes
// them. Every static the engine, the model and the actors keep is reset when
// the scene is made and when it goes.
//
//   scenebuilder::Scene scene({.gravityY = 10, .collide = {{3, 1}}});
//   auto type = scene.type(5, 3, scene.sprite(32, 32));
//   auto actor = scene.place(type, 320, 100);
//   scene.step(300);

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "box2D/common/math/B2Vec2.h"
#include "core/Ref.h"
#include "models/Actor.h"

namespace box2D::dynamics {
class B2BodyDef;
class B2World;
}  // namespace box2D::dynamics
namespace gamedata {
class DataSet;
}
namespace com::tessary {
class Engine;
}
class Universal;
namespace com::tessary::models::actor {
class ActorType;
class Sprite;
}  // namespace com::tessary::models::actor

namespace scenebuilder {

using com::tessary::Engine;
using com::tessary::models::Actor;
using com::tessary::models::actor::ActorType;
using com::tessary::models::actor::Sprite;

// Registers every class of the engine once per process (by-name access and
// the world's collision hooks rely on it).
void registerAllOnce();

struct Options {
  // False runs the game without the physics world (simple collision).
  bool physics = true;
  double gravityX = 0;
  double gravityY = 0;
  int32_t width = 640;
  int32_t height = 480;
  // Groups of the game beyond the built-in ones (-2, 0 to 3).
  std::vector<int32_t> groups = {4, 5, 6, 7};
  // Pairs of groups that collide, each in both orders.
  std::vector<std::pair<int32_t, int32_t>> collide = {};
};

// One animation of a sprite: name, frame size in scene pixels and collision
// shape (the whole frame unless a box is given).
struct Anim {
  std::string name = "idle";
  double width = 32;
  double height = 32;
  int32_t frames = 1;
  // The shape's box in frame pixels; width 0 takes the frame.
  double shapeX = 0, shapeY = 0, shapeWidth = 0, shapeHeight = 0;
  bool sensor = false;
  // A second box makes a two-shape animation.
  bool twoShapes = false;
  int32_t shapeGroup = -1000;
  // A one-time animation finishes on its last frame.
  bool looping = true;
};

class Scene {
 public:
  explicit Scene(Options options = {});
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  Engine& engine() const;
  box2D::dynamics::B2World* world() const;
  // The gravity the world steps with.
  box2D::common::math::B2Vec2 gravity;

  // A sprite whose animations have frames of real pixels of their size; the
  // first animation is the default.
  core::Ref<Sprite> sprite(double width, double height);
  core::Ref<Sprite> sprite(const std::vector<Anim>& animations);
  // A body definition of the type (0 static, 1 kinematic, 2 dynamic).
  static core::Ref<box2D::dynamics::B2BodyDef> bodyDef(int32_t bodyType = 2, bool fixedRotation = false);
  // An actor type; a body definition is made when none is given.
  core::Ref<ActorType> type(int32_t id, int32_t group, const core::Ref<Sprite>& sprite, int32_t physicsMode = 0,
                            core::Ref<box2D::dynamics::B2BodyDef> def = nullptr);
  // An actor of the type made as scene loading makes one, its box's top-left
  // corner at (x, y), registered and started.
  core::Ref<Actor> place(const core::Ref<ActorType>& type, double x, double y);
  // A plain actor of the arguments (engine filled in), registered and started.
  core::Ref<Actor> actor(Actor::Args args);
  // The registries a made actor joins: all actors, its group, its type.
  void enlist(const core::Ref<Actor>& actor);
  // The tile grid actor of group 1 over the scene, with the given solid cells.
  core::Ref<Actor> tiles(int32_t tileWidth, int32_t tileHeight, const std::vector<std::pair<int32_t, int32_t>>& solid);

  // Logic steps of 10 ms.
  void step(int32_t n = 1);

 private:
  Options options_;
  std::unique_ptr<gamedata::DataSet> data_;
  core::Ref<Universal> root_;
  core::Ref<Engine> engine_;
  int32_t nextSprite_ = 1000;
  // Actors outside the engine's registries (the tile grid actor).
  std::vector<core::Ref<Actor>> extras_;
};

}  // namespace scenebuilder
