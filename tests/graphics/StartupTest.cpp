// Text drawn by drawing listeners, read back from frames of the program
// started in process on the packaged game data (root scale 3, asset scale 1),
// through the engine's own drawing steps. Also: the packaged fonts measure the
// scripts' texts as the content check does.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/ApplicationMain.h"
#include "app/registerAllClasses.h"
#include "contentcheck/ContentTree.h"
#include "engine/Engine.h"
#include "engine/Universal.h"
#include "graphics/G.h"
#include "graphics/fonts/BitmapFont.h"
#include "models/Actor.h"
#include "models/Font.h"
#include "models/PhysicsMode.h"
#include "platform/app/Application.h"
#include "platform/assets/Assets.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Stage.h"
#include "platform/render/Renderer.h"
#include "platform/sys/Timer.h"
#include "support/AllocationCounter.h"

namespace {

using com::tessary::Engine;
using com::tessary::graphics::G;
using com::tessary::graphics::fonts::BitmapFont;
namespace pd = platform::display;

std::function<void(G&)> gDraw;

class TextOnScreen : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("PLATFORM_ASSET_ROOT", DD_GAME_ASSET_DIR, 1);
    registerAllClasses();
    platform::sys::setManualClock(true);
    ApplicationMain::launch();
    for (int i = 0; i < 20 && !Engine::engine; ++i) app().step(15);
    ASSERT_TRUE(Engine::engine);
    // One scene listener that runs whatever the test puts in gDraw.
    Engine::engine->whenDrawingListeners->push(core::Dynamic(core::Function::make([](core::Args a) {
      if (auto* g = core::arg(a, 0).as<G>(); g && gDraw) gDraw(*g);
      return core::Dynamic();
    })));
  }
  void TearDown() override { gDraw = nullptr; }
  static platform::app::Application& app() { return *ApplicationMain::app; }
  // Runs one display frame of the engine and reads the window back.
  static core::Ref<pd::BitmapData> frame() {
    app().step(15);
    auto& r = app().renderer();
    r.renderFrame(app().stage());
    return r.readPixels({0, 0, 960, 600});
  }
  static G& g() { return *Engine::engine->g; }
};

TEST_F(TextOnScreen, GlyphsOfTheDefaultFontAtTheirAdvanceThreeTimesAsLarge) {
  ASSERT_EQ(Engine::SCALE, 1);
  ASSERT_EQ(Engine::engine->root->scaleX(), 3);
  gDraw = [](G& c) {
    c.drawString("LIFE: 5", 10, 4);
    c.fillColor = 0xE0A040;
    c.strokeSize = 2;
    c.strokeColor = 0x203040;
    c.fillRect(10, 14, 40, 8);
    c.drawLine(60, 14, 100, 22);
    c.fillCircle(120, 18, 5);
  };
  auto screen = frame();
  // For a person to look at: the text, a filled and outlined rectangle, a line
  // and a circle over the first scene, as the window shows them.
  std::filesystem::create_directories(DD_GRAPHICS_REVIEW_DIR);
  const auto png = screen->encodePng({0, 0, 480, 120});
  FILE* f = std::fopen(DD_GRAPHICS_REVIEW_DIR "/text-on-screen.png", "wb");
  ASSERT_NE(f, nullptr);
  std::fwrite(png.data(), 1, png.size(), f);
  std::fclose(f);
  BitmapFont* font = g().defaultFont->font.get();
  ASSERT_NE(font, nullptr);
  auto sheet = platform::assets::getBitmapData("assets/graphics/default-font.png");
  ASSERT_TRUE(sheet);
  int pen = 10, checked = 0;
  for (char c : std::string("LIFE: 5")) {
    auto* s = font->glyph(c);
    ASSERT_NE(s, nullptr) << c;
    const platform::geom::Rectangle r = font->getTileset()->getRect(s->tileID);
    for (int v = 0; v < int(r.height); ++v)
      for (int u = 0; u < int(r.width); ++u) {
        const uint32_t want = sheet->getPixel32(int(r.x) + u, int(r.y) + v);
        if ((want >> 24) != 255) continue;
        for (int k = 0; k < 9; ++k) {
          const int x = 3 * (pen + s->xoffset + u) + k % 3, y = 3 * (4 + s->yoffset + v) + k / 3;
          const uint32_t got = screen->getPixel32(x, y);
          ASSERT_TRUE(std::abs(int(got & 255) - int(want & 255)) <= 1 &&
                      std::abs(int((got >> 8) & 255) - int((want >> 8) & 255)) <= 1 &&
                      std::abs(int((got >> 16) & 255) - int((want >> 16) & 255)) <= 1)
              << c << " at " << x << "," << y;
          ++checked;
        }
      }
    pen += s->xadvance;
  }
  EXPECT_GT(checked, 9 * 30);
}

TEST_F(TextOnScreen, ActorsNotOnTheHudFollowTheCamera) {
  com::tessary::models::Actor::Args args;
  args.physicsMode = com::tessary::models::PhysicsMode::MINIMAL_PHYSICS;
  auto onScene = com::tessary::models::Actor::create(args);
  auto onHud = com::tessary::models::Actor::create(args);
  onScene->colX = onHud->colX = 40;
  onHud->isHUD = true;
  // The leftmost text pixel drawn for the actor, in window pixels.
  auto leftmost = [&](const core::Ref<com::tessary::models::Actor>& a) {
    gDraw = [&a](G& c) {
      const double keep = Engine::cameraX;
      Engine::cameraX = 30;
      c.translateToActor(a);
      c.drawString("IIII", 0, 0);
      Engine::cameraX = keep;
    };
    auto screen = frame();
    auto plain = [&] {
      gDraw = nullptr;
      return frame();
    }();
    for (int x = 0; x < 960; ++x)
      for (int y = 0; y < 40; ++y)
        if (screen->getPixel32(x, y) != plain->getPixel32(x, y)) return x;
    return -1;
  };
  const int hud = leftmost(onHud), scene2 = leftmost(onScene);
  ASSERT_GE(hud, 0);
  EXPECT_EQ(hud - scene2, 90);
}

TEST_F(TextOnScreen, CachedTextsRenderOnceAgeOutAndRedrawWithoutAllocating) {
  G::drawnStringCache->clear();
  G::drawnStringCacheKeys->clear();
  gDraw = [](G& c) {
    c.drawString("SAME", 0, 20);
    c.drawString("SAME", 0, 30);
  };
  frame();
  EXPECT_EQ(G::drawnStringCache->size(), 1u);
  gDraw = [](G& c) {
    c.alpha = 0.5;
    c.drawString("SAME", 0, 20);
  };
  frame();
  EXPECT_EQ(G::drawnStringCache->size(), 2u);
  // The alpha-1 entry was drawn last in frame 1 of this run: gone at the
  // visit of its frame 5.
  gDraw = [](G& c) {
    c.alpha = 0.5;
    c.drawString("SAME", 0, 20);
  };
  for (int i = 0; i < 2; ++i) frame();
  EXPECT_TRUE(G::drawnStringCache->get(std::string(g().getCacheKey("SAME", g().defaultFont.get(), 1))).isObject());
  frame();
  EXPECT_TRUE(G::drawnStringCache->get(std::string(g().getCacheKey("SAME", g().defaultFont.get(), 1))).isNull());
  EXPECT_EQ(G::drawnStringCache->size(), 1u);
  // Twenty texts drawn every frame: once warm, the engine's drawing and
  // rendering of the frame allocate nothing.
  gDraw = [](G& c) {
    static const char* texts[] = {"LIKES: 0", "LIFE: 5", "A", "B", "C", "D", "E", "F", "G", "H",
                                  "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R"};
    for (int i = 0; i < 20; ++i) c.drawString(texts[i], 5, 5 + i * 8);
  };
  for (int i = 0; i < 3; ++i) frame();
  auto& r = app().renderer();
  const uint64_t before = testsupport::allocations();
  for (int i = 0; i < 3; ++i) {
    Engine::engine->draw();
    r.renderFrame(app().stage());
  }
  EXPECT_EQ(testsupport::allocations() - before, 0u);
}

// The texts the game's scripts draw, by packaged font.
TEST(PackagedFonts, MeasureTheScriptsTextsAsTheContentCheckDoes) {
  const std::vector<std::pair<int, std::vector<std::string>>> uses{
      {41, {"we exchange your", "DUSK", "and", "DUNES!", "YOUR LIFE WAS WORTH", " LIKES", "0123456789"}},
      {50, {"LIKES: ", "LIFE: ", "0123456789", "take interesting selfies to", "GET LIKES!"}},
      {53, {"WELCOME TO"}},
      {54, {" akebook", "didevuvo"}},
      {55, {"subscribe to continue", "press space to start", "press any key to continue"}},
      {66, {"f", "didevuvo"}}};
  // Run alone (its own process under CTest), nothing else has pointed the
  // asset tree at the packaged game yet.
  setenv("PLATFORM_ASSET_ROOT", DD_GAME_ASSET_DIR, 1);
  tools::content::ContentTree tree(DD_GAME_ASSET_DIR, DD_CONTENT_STAGE_DIR, DD_CONTENT_DIR);
  for (const auto& [id, texts] : uses) {
    const std::string stem = "assets/graphics/1x/font-" + std::to_string(id);
    auto sheet = tree.packagedFont(stem);
    pugi::xml_document doc;
    auto text = platform::assets::getText(stem + ".fnt");
    ASSERT_TRUE(text) << stem;
    doc.load_string(text->c_str());
    auto font = core::make<BitmapFont>();
    font->loadAngelCode(platform::assets::getBitmapData(stem + ".png"), doc);
    for (const auto& t : texts) EXPECT_EQ(font->getTextWidth(t), sheet.textWidth(t)) << id << " \"" << t << "\"";
  }
}

}  // namespace
