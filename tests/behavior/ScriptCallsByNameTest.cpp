// Every static call of the scripting-call rows run by name, with its
// arguments left out and again with nulls, in the empty scene and in one with
// interactive and background layers, tiles and an actor: nothing crashes and
// nothing fails beyond the failures the calls name (a missing packaged image,
// a store name the store refuses).

#include <set>

#include "StaticCallRows.h"
#include "ScriptFixture.h"
#include "core/Class.h"
#include "core/ThrownString.h"
#include "models/Actor.h"
#include "models/Scene.h"
#include "models/scene/Layer.h"
#include "models/scene/Tile.h"
#include "models/scene/TileLayer.h"
#include "models/scene/Tileset.h"
#include "models/scene/layers/BackgroundLayer.h"
#include "platform/display/BlendMode.h"
#include "platform/net/UrlOpener.h"
#include "platform/sys/PlatformError.h"

namespace scripttest {
namespace {

using behavior_test::StaticCallRow;
using behavior_test::scriptCallRows;

using core::Dynamic;

class ScriptCallsByNameTest : public ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    recordOpenedUrls();
  }
  // Runs the call and gives what failed, or "" when nothing did.
  static std::string run(const core::StaticMember& s, const std::vector<Dynamic>& args) {
    try {
      s.function->call(args);
      return "";
    } catch (const core::ThrownString& e) {
      return "text: " + e.text();
    } catch (const platform::sys::PlatformError& e) {
      return std::string("platform error: ") + e.what();
    }
  }
  // The failures a call names for empty or null arguments.
  static bool allowed(const std::string& call, const std::string& failure) {
    static const std::set<std::string> stores = {"saveGame", "loadGame", "saveData", "loadData", "checkData"};
    if (stores.count(call)) return failure == "platform error: Error #2134: Cannot create SharedObject.";
    if (call == "getExternalImage") return failure == "text: There is no image asset with the id \"assets/data/\"";
    return false;
  }
  // Runs every row's call both ways.
  void runEveryCall() {
    for (const StaticCallRow& row : scriptCallRows()) {
      if (row.name == "exitGame") continue;
      const core::StaticMember* s = Script::staticClass().findStatic(core::Name(row.name));
      ASSERT_TRUE(s && s->function) << row.name;
      for (const auto& args : {std::vector<Dynamic>(), std::vector<Dynamic>(row.parameters.size())}) {
        std::string failure = run(*s, args);
        EXPECT_TRUE(failure.empty() || allowed(row.name, failure))
            << row.name << " with " << args.size() << " nulls: " << failure;
      }
    }
    // Nothing reached the desktop's browser: the share link went to the recorder.
    for (const auto& url : opened) EXPECT_EQ(url.rfind(Script::SHARE_BASE, 0), 0u) << url;
  }
};

TEST_F(ScriptCallsByNameTest, EveryRegisteredCallRunsWithArgumentsLeftOutAndWithNulls) { runEveryCall(); }

TEST_F(ScriptCallsByNameTest, EveryRegisteredCallRunsSoInASceneWithLayersTilesAndAnActor) {
  namespace ms = com::tessary::models::scene;
  auto scene = core::make<com::tessary::models::Scene>(1, "Level");
  scene->sceneWidth = 640;
  scene->sceneHeight = 480;
  scene->tileWidth = scene->tileHeight = 32;
  engine->scene = scene;
  auto tiles = core::make<ms::TileLayer>(0, scene.get(), 20, 15);
  auto tileset = core::make<ms::Tileset>(7, -1, "rock", 1, 1, 32, 32, true, std::vector<core::Ref<ms::Tile>>());
  auto tile = core::make<ms::Tile>(0, 0, "", 0, std::vector<int32_t>{}, nullptr, nullptr, tileset.get());
  tiles->setTileAt(0, 0, tile);
  engine->insertLayer(core::make<ms::layers::BackgroundLayer>(2, "sky", 0, 0, 0, 1, platform::display::BlendMode::Normal,
                                                              -1, false),
                      0);
  engine->insertLayer(core::make<ms::Layer>(0, "ground", 0, 1, 1, 1, platform::display::BlendMode::Normal, tiles), 1);
  com::tessary::models::Actor::Args a;
  a.engine = engine.get();
  a.ID = 1;
  a.layerID = 0;
  auto actor = com::tessary::models::Actor::create(a);
  engine->allActors->set(actor->ID, Dynamic(actor));
  runEveryCall();
  actor->destroy();
}

}  // namespace
}  // namespace scripttest
