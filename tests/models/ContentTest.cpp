// The game's packaged data through the loader: the model, the scene list,
// every indexed resource and behaviour, and every atlas loaded and unloaded
// with nothing traced but the atlas lines.

#include <gtest/gtest.h>

#include "ModelFixture.h"
#include "behavior/Behavior.h"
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

class ContentTest : public modeltest::ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    platform::media::Mixer::setManual(true);
    platform::assets::setRootPath(DD_GAME_ASSET_DIR);
    Engine::SCALE = 1;
    Engine::IMG_BASE = "1x";
  }
  void TearDown() override {
    com::tessary::models::actor::Animation::resetStatics();
    Engine::IMG_BASE.clear();
    platform::media::Mixer::shutdown();
    ModelTest::TearDown();
  }
};

bool onlyAtlasLines(const std::vector<std::string>& traces) {
  for (const auto& t : traces)
    if (t.rfind("Load Atlas: ", 0) != 0 && t.rfind("Unload Atlas: ", 0) != 0) return ADD_FAILURE() << t, false;
  return true;
}

TEST_F(ContentTest, EveryResourceBuildsAndEveryAtlasLoadsCleanly) {
  Data& data = Data::get();
  GameModel& model = GameModel::get();
  model.loadScenes();
  EXPECT_GT(model.scenes->size(), 0u);
  ASSERT_GT(data.resourceLookup.size(), 0u);
  for (const auto& [id, address] : data.resourceLookup) data.resources->get(id);
  for (const auto& [id, address] : data.behaviorLookup)
    EXPECT_TRUE(data.behaviors->get(id).as<com::tessary::behavior::Behavior>()) << id;
  std::vector<int32_t> atlases;
  for (auto& entry : *model.atlases) atlases.push_back(entry.first);
  for (int32_t id : atlases) {
    data.unloadAtlas(id);
    data.loadAtlas(id);
    for (int32_t member : model.atlas(id)->members) {
      auto* r = data.resources->get(member).as<com::tessary::models::Resource>();
      if (auto* sprite = dynamic_cast<com::tessary::models::actor::Sprite*>(r)) {
        for (auto& a : *sprite->animations) {
          auto* anim = a.second.as<com::tessary::models::actor::Animation>();
          EXPECT_TRUE(anim->frameCount == 0 || anim->graphicsLoaded) << sprite->sID << " animation " << anim->animID;
        }
      } else if (auto* sound = dynamic_cast<com::tessary::models::Sound*>(r)) {
        EXPECT_TRUE(sound->streaming || sound->src) << sound->sID;
      } else if (auto* font = dynamic_cast<com::tessary::models::Font*>(r)) {
        EXPECT_TRUE(font->graphicsLoaded) << font->sID;
      }
    }
  }
  for (int32_t id : atlases) data.unloadAtlas(id);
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
    traces.clear();
    scene->load();
    EXPECT_TRUE(traces.empty()) << traces.front();
    auto* gradient = dynamic_cast<com::tessary::models::background::GradientBackground*>(scene->colorBackground.get());
    ASSERT_NE(gradient, nullptr);
    EXPECT_EQ(gradient->topColor, 0x3B1F5C);
    EXPECT_EQ(gradient->bottomColor, 0xF08A5D);
    EXPECT_TRUE(scene->atlases.empty());
    EXPECT_TRUE(scene->behaviorValues->exists(std::to_string(2000 + id)));
    const bool level = id == 0 || id == 1 || id == 4 || id == 5;
    EXPECT_EQ(scene->behaviorValues->exists("11"), level);
    if (!level) continue;
    auto* front = scene->layers->get(6).as<ms::Layer>();
    auto* ground = scene->layers->get(5).as<ms::Layer>();
    ASSERT_TRUE(front && ground);
    EXPECT_EQ(front->order, 0);
    EXPECT_EQ(front->layerName, "front");
    ASSERT_TRUE(ground->tiles && ground->tiles->grid);
    // The floor: the bottom row is solid and holds tiles.
    const int32_t bottom = ground->tiles->numRows - 1;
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

}  // namespace
