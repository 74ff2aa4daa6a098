// The game's packaged data through the loader: the model, the scene list,
// every indexed resource and behaviour, and every atlas loaded and unloaded
// with nothing traced but the atlas lines.

#include <gtest/gtest.h>

#include "ModelFixture.h"
#include "behavior/Behavior.h"
#include "box2D/collision/shapes/B2PolygonShape.h"
#include "box2D/dynamics/B2Body.h"
#include "box2D/dynamics/B2BodyDef.h"
#include "box2D/dynamics/B2Fixture.h"
#include "box2D/dynamics/B2World.h"
#include "models/Actor.h"
#include "models/actor/ActorType.h"
#include "models/Atlas.h"
#include "models/Font.h"
#include "models/Scene.h"
#include "models/Sound.h"
#include "models/actor/Animation.h"
#include "models/actor/Sprite.h"
#include "models/background/GradientBackground.h"
#include "models/collision/Grid.h"
#include "models/scene/Layer.h"
#include "models/scene/TileLayer.h"
#include "models/scene/layers/BackgroundLayer.h"
#include "platform/assets/Assets.h"
#include "platform/media/Mixer.h"
#include "utils/LazyIntMap.h"

using com::tessary::Data;
using com::tessary::Engine;
using com::tessary::models::Atlas;
using com::tessary::models::GameModel;

namespace {

// Runs the game's real packaged data through the loaders and checks that everything in it can be
// built. One test walks resources, behaviours and atlases, one loads and unloads each scene, and
// one builds an actor for each actor type in a small physics world. Errors are found partly
// through the collected trace lines, since a loader may report a problem there and carry on.
// Changes to the packaged data can therefore require changes to the counts and numbers expected
// here.
class ContentTest : public modeltest::ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    platform::media::Mixer::setManual(true);
    // The asset folder, the scale and the image folder are all set before any test asks for data,
    // because the paths of the images depend on them.
    platform::assets::setRootPath(DD_GAME_ASSET_DIR);
    Engine::SCALE = 1;
    Engine::IMG_BASE = "1x";
  }
  void TearDown() override {
    // Static state is cleared here, before the base class takes down the model, so that the next
    // test starts without it.
    com::tessary::models::actor::Animation::resetStatics();
    Engine::IMG_BASE.clear();
    platform::media::Mixer::shutdown();
    ModelTest::TearDown();
  }
};

bool onlyAtlasLines(const std::vector<std::string>& traces) {
  // rfind with position 0 succeeds only at the start of the string, so this is a test for a
  // prefix. The first line with neither prefix is reported, and the comma then makes the function
  // return false.
  for (const auto& t : traces)
    if (t.rfind("Load Atlas: ", 0) != 0 && t.rfind("Unload Atlas: ", 0) != 0) return ADD_FAILURE() << t, false;
  return true;
}

TEST_F(ContentTest, EveryResourceBuildsAndEveryAtlasLoadsCleanly) {
  Data& data = Data::get();
  GameModel& model = GameModel::get();
  model.loadScenes();
  EXPECT_GT(model.scenes->size(), 0u);
  ASSERT_GT(data.resourceLookup->size(), 0u);
  // The result is dropped on purpose: asking for the entry is what builds it, and a problem shows
  // up in the traces checked at the end.
  for (const auto& [id, address] : *data.resourceLookup) data.resources->get(id);
  ASSERT_GT(data.behaviorLookup->size(), 0u);
  for (const auto& [id, address] : *data.behaviorLookup)
    EXPECT_TRUE(data.behaviors->get(id).as<com::tessary::behavior::Behavior>()) << id;
  // The numbers are copied first, so that the loading and unloading below does not run inside a
  // walk over the model's own map.
  std::vector<int32_t> atlases;
  for (auto& entry : *model.atlases) atlases.push_back(entry.first);
  ASSERT_FALSE(atlases.empty());
  // What the walk saw of each kind: every kind the game has is checked.
  int animations = 0, sounds = 0, fonts = 0;
  for (int32_t id : atlases) {
    // Unloading first makes the load that follows a real one, even for an atlas that was already
    // loaded.
    data.unloadAtlas(id);
    data.loadAtlas(id);
    for (int32_t member : model.atlas(id)->members) {
      auto* r = data.resources->get(member).as<com::tessary::models::Resource>();
      if (auto* sprite = dynamic_cast<com::tessary::models::actor::Sprite*>(r)) {
        for (auto& a : *sprite->animations) {
          auto* anim = a.second.as<com::tessary::models::actor::Animation>();
          // An animation without frames has no graphics to load and is let through.
          EXPECT_TRUE(anim->frameCount == 0 || anim->graphicsLoaded) << sprite->sID << " animation " << anim->animID;
          ++animations;
        }
      } else if (auto* sound = dynamic_cast<com::tessary::models::Sound*>(r)) {
        // A streaming sound is accepted without a source held in memory.
        EXPECT_TRUE(sound->streaming || sound->src) << sound->sID;
        ++sounds;
      } else if (auto* font = dynamic_cast<com::tessary::models::Font*>(r)) {
        EXPECT_TRUE(font->graphicsLoaded) << font->sID;
        ++fonts;
      }
    }
  }
  // Without these counts the test would pass even if no member matched any of the casts above.
  EXPECT_GT(animations, 0);
  EXPECT_GT(sounds, 0);
  EXPECT_GT(fonts, 0);
  for (int32_t id : atlases) data.unloadAtlas(id);
  // Comes after the final unloading, so the traces of the whole test are covered.
  EXPECT_TRUE(onlyAtlasLines(traces));
}

TEST_F(ContentTest, EveryPackagedSceneLoadsItsLayersTilesAndBehaviours) {
  namespace ms = com::tessary::models::scene;
  GameModel& model = GameModel::get();
  model.loadScenes();
  ASSERT_EQ(model.scenes->size(), 7u);
  for (auto& [id, value] : *model.scenes) {
    auto* scene = value.as<com::tessary::models::Scene>();
    SCOPED_TRACE(scene->name);
    // Each scene starts with an empty list, so a stray line is blamed on the scene that caused it.
    traces.clear();
    scene->load();
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(traces.empty()) << traces.front();
    auto* gradient = dynamic_cast<com::tessary::models::background::GradientBackground*>(scene->colorBackground.get());
    ASSERT_NE(gradient, nullptr);
    EXPECT_EQ(gradient->topColor, 0x3B1F5C);
    EXPECT_EQ(gradient->bottomColor, 0xF08A5D);
    EXPECT_TRUE(scene->atlases.empty());
    // The key is the text of 2000 plus the scene number, so scene 4 must have "2004".
    EXPECT_TRUE(scene->behaviorValues->exists(std::to_string(2000 + id)));
    const bool level = id == 0 || id == 1 || id == 4 || id == 5;
    EXPECT_EQ(scene->behaviorValues->exists("11"), level);
    // The other scenes have none of the layers and actors checked from here on.
    if (!level) continue;
    auto* front = scene->layers->get(6).as<ms::Layer>();
    auto* ground = scene->layers->get(5).as<ms::Layer>();
    ASSERT_TRUE(front && ground);
    EXPECT_EQ(front->order, 0);
    EXPECT_EQ(front->layerName, "front");
    ASSERT_TRUE(ground->tiles && ground->tiles->grid);
    // The floor: the bottom row is solid and holds tiles.
    const int32_t bottom = ground->tiles->numRows - 1;
    // The two lookups take their arguments in opposite order: the grid wants column then row, the
    // tile layer row then column. Both look at the bottom left tile.
    EXPECT_TRUE(ground->tiles->grid->getTile(0, bottom));
    EXPECT_NE(ground->tiles->getTileAt(bottom, 0), nullptr);
    for (auto [layerID, resourceID] : {std::pair{11, 301}, std::pair{10, 300}}) {
      auto* background = scene->layers->get(layerID).as<ms::layers::BackgroundLayer>();
      ASSERT_NE(background, nullptr);
      EXPECT_EQ(background->resourceID, resourceID);
    }
    EXPECT_GT(scene->actors->size(), 0u);
    scene->unload();
  }
}

TEST_F(ContentTest, EveryTypeBuildsItsBodyKeepsItAcrossAnimationsAndMirrors) {
  namespace m = com::tessary::models;
  using box2D::collision::shapes::B2PolygonShape;
  Data& data = Data::get();
  GameModel& model = GameModel::get();
  for (auto& entry : *model.atlases) data.loadAtlas(entry.first);
  // A world of the engine for the actors' bodies.
  box2D::common::math::B2Vec2 gravity(0, 10);
  // The world has to exist before the first actor: Actor::create is given no world, and its body
  // has to come from the static engine.
  Engine::engine = core::make<Engine>();
  Engine::engine->world = core::make<box2D::dynamics::B2World>(&gravity, true);
  int types = 0;
  for (const auto& [id, address] : *data.resourceLookup) {
    // Resources of other kinds give null here and are skipped.
    auto* type = data.resources->get(id).as<m::actor::ActorType>();
    if (!type) continue;
    ++types;
    m::Actor::Args a;
    a.ID = id;
    a.groupID = type->groupID;
    a.sprite = data.resources->get(type->spriteID).asRef<m::actor::Sprite>();
    a.actorType = core::Ref<m::actor::ActorType>(type);
    a.bodyDef = type->bodyDef;
    a.width = a.height = -1;
    a.autoScale = type->autoScale;
    a.physicsMode = type->physicsMode;
    core::Ref<m::Actor> actor = m::Actor::create(a);
    EXPECT_EQ(type->physicsMode, 0) << type->name;
    ASSERT_TRUE(actor->body) << type->name;
    EXPECT_EQ(actor->body->getType(), type->bodyDef->type) << type->name;
    // Remembered so that the loop can show that changing the animation leaves the body with the
    // same fixture and does not build a new one.
    box2D::dynamics::B2Fixture* first = actor->body->getFixtureList();
    ASSERT_TRUE(first) << type->name;
    int switched = 0;
    for (auto& anim : *actor->animationMap) {
      if (anim.first == "recyclingDefault") continue;
      actor->setAnimation(anim.first);
      EXPECT_EQ(actor->body->getFixtureList(), first) << type->name << " " << anim.first;
      ++switched;
    }
    // Guards against a type whose animations were all skipped, for which the loop would have
    // checked nothing.
    EXPECT_GT(switched, 0) << type->name;
    // Mirrored creatures flip their box about the centre of mass.
    auto* poly = dynamic_cast<B2PolygonShape*>(first->getShape());
    if (poly && type->bodyDef->type != box2D::dynamics::B2Body::b2_staticBody) {
      // Both values are read before the flip, because the shape's vertices are changed in place. A
      // vertex at 0.2 with its centre at 0.5 must land at 2 × 0.5 − 0.2 = 0.8. It is looked for at
      // the last index, since mirroring turns the winding round and the vertices are stored in
      // reverse to restore it.
      const double x0 = poly->m_vertices[0].x, c = actor->body->getLocalCenter().x;
      actor->realScaleX = -1;
      actor->updateBodyScale();
      EXPECT_NEAR(poly->m_vertices[poly->m_vertexCount - 1].x, 2 * c - x0, 1e-9) << type->name;
    }
    if (type->name == "Tourist") {
      EXPECT_EQ(actor->body->getType(), box2D::dynamics::B2Body::b2_dynamicBody);
      EXPECT_TRUE(actor->body->isFixedRotation());
      int n = 0;
      for (auto* f = actor->body->getFixtureList(); f; f = f->getNext()) ++n;
      EXPECT_EQ(n, 1);
      ASSERT_TRUE(poly);
      // The limits start far outside any real vertex, so the first one replaces them. This runs
      // after the flip, which moves the box but keeps its width of 1.4 and height of 2.0.
      double x0 = 1e9, x1 = -1e9, y0 = 1e9, y1 = -1e9;
      for (int32_t i = 0; i < poly->m_vertexCount; ++i) {
        x0 = std::min(x0, poly->m_vertices[i].x), x1 = std::max(x1, poly->m_vertices[i].x);
        y0 = std::min(y0, poly->m_vertices[i].y), y1 = std::max(y1, poly->m_vertices[i].y);
      }
      EXPECT_NEAR(x1 - x0, 1.4, 1e-9);
      EXPECT_NEAR(y1 - y0, 2.0, 1e-9);
    }
    if (type->name == "Arrow") {
      EXPECT_EQ(actor->body->getType(), box2D::dynamics::B2Body::b2_kinematicBody);
      EXPECT_TRUE(first->isSensor());
    }
    // Takes the actor out before the next type is built in the same world.
    actor->destroy();
  }
  // An exact count, so a type that no longer loads as one fails here instead of being skipped in
  // silence.
  EXPECT_EQ(types, 20);
  // The engine and its world go before the atlases are unloaded.
  Engine::resetStatics();
  for (auto& entry : *model.atlases) data.unloadAtlas(entry.first);
}

}  // namespace
