#pragma once
// What the scene, tile and layer tests write into their data sets: tileset
// and background records, autotile formats, images under the asset scale's
// folder, and an engine without a stage whose statics the tests set.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "ModelFixture.h"
#include "engine/Engine.h"
#include "io/zrf/ZrfBackground.h"
#include "io/zrf/game/ZrfGame.h"
#include "io/zrf/game/autotile/ZrfAutotileFormat.h"
#include "io/zrf/game/autotile/ZrfCorners.h"
#include "io/zrf/scene/ZrfTile.h"
#include "io/zrf/scene/ZrfTileset.h"
#include "models/Scene.h"
#include "models/scene/TileLayer.h"
#include "platform/display/BitmapData.h"
#include "zrf/io/ZrfIntList.h"
#include "zrf/io/ZrfList.h"
#include "zrfwriter/ZrfWriter.h"

namespace scenetest {

namespace rz = com::tessary::io::zrf;
using com::tessary::Engine;
using Writer = zrf::io::ZrfWriter;

struct TileSpec {
  int32_t id;
  int32_t collision = -1;
  int32_t frameIndex = 0;
  std::vector<int32_t> durations = {100};
  int32_t autotile = -1;
};

// A tileset record of the given tiles.
inline std::function<core::Dynamic(Writer&)> tilesetRecord(int32_t id, int32_t atlasID, int32_t tileWidth,
                                                           int32_t tileHeight, int32_t across, int32_t down,
                                                           std::vector<TileSpec> tiles,
                                                           bool readable = false) {
  return [=](Writer& w) {
    auto r = core::make<rz::scene::ZrfTileset>(w);
    r->allocateNew();
    r->setId(id);
    r->setAtlasID(atlasID);
    r->setName("Tiles " + std::to_string(id));
    r->setAcross(across);
    r->setDown(down);
    r->setTileWidth(tileWidth);
    r->setTileHeight(tileHeight);
    r->setReadableImages(readable);
    auto& list = r->createTiles(static_cast<int32_t>(tiles.size()));
    for (const auto& t : tiles) {
      auto& tile = list.getNext<rz::scene::ZrfTile>();
      tile.setId(t.id);
      tile.setCollision(t.collision);
      tile.setFrames(t.frameIndex);
      tile.setAutotile(t.autotile);
      auto& d = tile.createDurations(static_cast<int32_t>(t.durations.size()));
      for (int32_t v : t.durations) d.writeInt(v);
    }
    return core::Dynamic(r);
  };
}

// An image background record.
inline std::function<core::Dynamic(Writer&)> backgroundRecord(int32_t id, int32_t atlasID,
                                                              std::vector<int32_t> durations, bool repeats,
                                                              double parallaxX = 0, double parallaxY = 0,
                                                              double xVelocity = 0, double yVelocity = 0) {
  return [=](Writer& w) {
    auto r = core::make<rz::ZrfBackground>(w);
    r->allocateNew();
    r->setId(id);
    r->setAtlasID(atlasID);
    r->setName("Background " + std::to_string(id));
    r->setNumFrames(static_cast<int32_t>(durations.size()));
    auto& d = r->createDurations(static_cast<int32_t>(durations.size()));
    for (int32_t v : durations) d.writeInt(v);
    r->setRepeats(repeats);
    r->setXParallaxFactor(parallaxX);
    r->setYParallaxFactor(parallaxY);
    r->setXVelocity(xVelocity);
    r->setYVelocity(yVelocity);
    return core::Dynamic(r);
  };
}

// An autotile format whose look for flags f is corners set f % looks, each
// set naming the pieces (k, 0), (k, 1), (k + 1, 0), (k + 1, 1) for k its index.
inline void writeAutotileFormat(rz::game::ZrfGame& game, int32_t id, int32_t across, int32_t down,
                                int32_t looks) {
  auto& format = game.createAutotileFormats(1).getNext<rz::game::autotile::ZrfAutotileFormat>();
  format.setId(id);
  format.setName("Format " + std::to_string(id));
  format.setAcross(across);
  format.setDown(down);
  auto& corners = format.createCorners(looks);
  for (int k = 0; k < looks; ++k) {
    auto& c = corners.getNext<rz::game::autotile::ZrfCorners>();
    c.getTopLeft().setX(k);
    c.getTopLeft().setY(0);
    c.getTopRight().setX(k + 1);
    c.getTopRight().setY(0);
    c.getBottomLeft().setX(k);
    c.getBottomLeft().setY(1);
    c.getBottomRight().setX(k + 1);
    c.getBottomRight().setY(1);
  }
  auto& flags = format.createFlags(256);
  for (int f = 0; f < 256; ++f) flags.writeInt(f % looks);
}

// A PNG of w × h pixels, each the colour fill(x, y) gives.
inline std::vector<uint8_t> png(int w, int h, const std::function<uint32_t(int, int)>& fill) {
  auto image = platform::display::BitmapData::create(w, h, true, 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) image->setPixel32(x, y, fill(x, y));
  return image->encodePng(image->rect());
}

// The model fixture with the engine statics of a 960 × 600 screen at scale 1
// and an engine (without a stage) whose scene the tests set.
class SceneTest : public modeltest::ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    resetEngine();
    engine = core::make<Engine>();
    Engine::engine = engine;
  }
  void TearDown() override {
    Engine::engine = nullptr;
    engine = nullptr;
    resetEngine();
    ModelTest::TearDown();
  }
  static void resetEngine() {
    Engine::SCALE = 1;
    Engine::IMG_BASE = "1x";
    Engine::screenWidth = 960;
    Engine::screenHeight = 600;
    Engine::sceneWidth = 960;
    Engine::sceneHeight = 600;
    Engine::cameraX = Engine::cameraY = 0;
    Engine::paused = false;
    com::tessary::models::scene::TileLayer::resetStatics();
  }
  // A scene of the given size, current in the engine.
  core::Ref<com::tessary::models::Scene> currentScene(int32_t w, int32_t h, int32_t tw, int32_t th) {
    auto s = core::make<com::tessary::models::Scene>(1, "Test");
    s->sceneWidth = w;
    s->sceneHeight = h;
    s->tileWidth = tw;
    s->tileHeight = th;
    engine->scene = s;
    return s;
  }

  core::Ref<Engine> engine;
};

}  // namespace scenetest
