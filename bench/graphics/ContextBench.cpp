// The drawing context's work for one frame of 20 cached texts drawn for a HUD
// actor, then the per-frame aging of the text cache: the budget is 0.5 % of a
// 15.4 ms frame (77 us), without allocating. The "allocs" counter reports the
// allocations per frame once warm (heap blocks and physics pool slots).

#include <benchmark/benchmark.h>

#include "engine/Engine.h"
#include "graphics/G.h"
#include "graphics/fonts/BitmapFont.h"
#include "models/Actor.h"
#include "models/Font.h"
#include "models/PhysicsMode.h"
#include "platform/display/Shape.h"
#include "support/AllocationsAndSlots.h"

namespace {

using com::tessary::Engine;
using com::tessary::graphics::G;
namespace pd = platform::display;

// A font whose printable ASCII glyphs are 5 x 7 cells of one image.
core::Ref<com::tessary::models::Font> benchFont() {
  auto font = core::make<com::tessary::models::Font>(9, 0, "bench", false);
  font->font = core::make<com::tessary::graphics::fonts::BitmapFont>();
  std::string xml = "<font><chars>";
  for (int c = 32; c < 127; ++c)
    xml += "<char id=\"" + std::to_string(c) + "\" x=\"" + std::to_string((c - 32) * 6) +
           "\" y=\"0\" width=\"5\" height=\"7\" xadvance=\"6\"/>";
  xml += "</chars></font>";
  pugi::xml_document doc;
  doc.load_string(xml.c_str());
  font->font->loadAngelCode(pd::BitmapData::create(6 * 95, 7, true, 0xFFFFFFFF), doc);
  return font;
}

void BM_TwentyCachedHudTextsAndTheCacheVisit(benchmark::State& state) {
  Engine::SCALE = 1;
  auto g = core::make<G>();
  g->font = benchFont();
  com::tessary::models::Actor::Args args;
  args.physicsMode = com::tessary::models::PhysicsMode::MINIMAL_PHYSICS;
  auto hud = com::tessary::models::Actor::create(args);
  hud->isHUD = true;
  auto surface = core::make<pd::Shape>();
  static const char* texts[20] = {"LIKES: 12", "LIFE: 5", "SCORE", "0123456789", "GET LIKES!", "A", "BB", "CCC",
                                  "DDDD", "EEEEE", "take interesting", "selfies", "x1", "x2", "x3", "x4", "x5",
                                  "x6", "x7", "x8"};
  auto frame = [&] {
    surface->graphics().clear();
    g->graphics = surface;
    g->translateToActor(hud);
    g->resetGraphicsSettings();
    for (int i = 0; i < 20; ++i) g->drawString(texts[i], 4, 4 + 8 * i);
    G::visitStringCache();
  };
  for (int i = 0; i < 3; ++i) frame();  // rendered once, then cached
  const uint64_t before = testsupport::allocationsAndSlots();
  for (auto _ : state) frame();
  state.counters["allocs"] = benchmark::Counter(static_cast<double>(testsupport::allocationsAndSlots() - before),
                                                benchmark::Counter::kAvgIterations);
  G::drawnStringCache->clear();
  G::drawnStringCacheKeys->clear();
}
BENCHMARK(BM_TwentyCachedHudTextsAndTheCacheVisit)->Unit(benchmark::kMicrosecond);

}  // namespace
