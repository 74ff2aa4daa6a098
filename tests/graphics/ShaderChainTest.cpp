// Effects installed on the engine: chains in their order whichever member is
// enabled, loops, the HUD above or below the passes, disabling, what keeps an
// installed effect alive, and where the engine's drawing hands the frame to
// the first pass.

#include <algorithm>
#include <cmath>

#include "EffectsFixture.h"
#include "GraphicsTestEnvironment.h"
#include "engine/TraceCapture.h"
#include "graphics/shaders/GrayscaleShader.h"
#include "graphics/shaders/InvertShader.h"
#include "graphics/shaders/PostProcess.h"
#include "graphics/shaders/TintShader.h"
#include "graphics/transitions/Transition.h"
#include "models/scene/Layer.h"
#include "platform/display/Bitmap.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Renderer.h"

namespace effects_test {
namespace {

namespace sh = com::tessary::graphics::shaders;
using core::Dynamic;
using core::make;
using core::Ref;
using engine_test::TraceCapture;
using graphics_test::hex;

// The three channels differ from one another, so a pass that mixed them up would show; kIn holds
// the same colour as fractions and must change with it.
constexpr uint32_t kColor = 0xFF3080C0;

struct Rgb {
  double r, g, b;
};
Rgb invert(Rgb c) {
  return {1 - c.r, 1 - c.g, 1 - c.b};
}
// Mixes halfway towards red, as TintShader is set to do here with 0xFF0000 and 0.5: a red of 48
// becomes 48 / 2 + 127.5 = 151.5.
Rgb tintRed(Rgb c) {
  return {c.r * 0.5 + 0.5, c.g * 0.5, c.b * 0.5};
}
Rgb grey(Rgb c) {
  double g = 0.299 * c.r + 0.587 * c.g + 0.114 * c.b;
  return {g, g, g};
}
// Clamps and rounds each channel to the nearest byte and packs it as opaque ARGB; invert(kIn)
// becomes 0xFFCF7F3F.
uint32_t pixel(Rgb c) {
  auto byte = [](double v) { return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
  return 0xFF000000u | byte(c.r) << 16 | byte(c.g) << 8 | byte(c.b);
}
const Rgb kIn{0x30 / 255.0, 0x80 / 255.0, 0xC0 / 255.0};

// Borrowed pointers in list order, valid while something else keeps the passes alive; the engine's
// list must not be null.
std::vector<sh::PostProcess*> installed(Engine& e) {
  std::vector<sh::PostProcess*> out;
  for (const Dynamic& d : e.shaders->items()) out.push_back(d.as<sh::PostProcess>());
  return out;
}

class Chains : public EffectsTest {
 protected:
  void SetUp() override {
    EffectsTest::SetUp();
    engine->master->addChild(
        make<platform::display::Bitmap>(platform::display::BitmapData::create(kW, kH, false, kColor)));
    inv = make<sh::InvertShader>();
    tint = make<sh::TintShader>(0xFF0000, 0.5);
    gray = make<sh::GrayscaleShader>();
    // combine() hands back its argument, so the calls read left to right as inv, tint, gray.
    Ref<sh::BasicShader> last = inv->combine(tint)->combine(gray);
    EXPECT_EQ(last.get(), gray.get());
  }
  void TearDown() override {
    // The links hold each other both ways; cut them so the effects can go.
    for (sh::BasicShader* s : {inv.get(), tint.get(), gray.get()})
      s->multipassParent = s->multipassTarget = nullptr;
    EffectsTest::TearDown();
  }
  uint32_t centre() { return frame()->getPixel32(480, 300); }
  Ref<sh::BasicShader> inv, tint, gray;
};

TEST_F(Chains, AChainAppliesInItsOrderWhicheverMemberIsEnabled) {
  // In bytes: inverted 207, 127, 63; tinted 231, 63.5, 31.5; grey 0.299 * 231 + 0.587 * 63.5 +
  // 0.114 * 31.5 = 109.9, so the expected pixel is 0xFF6E6E6E.
  const uint32_t chained = pixel(grey(tintRed(invert(kIn))));
  // The other orders give other pixels, so the order is what is checked.
  for (uint32_t other : {pixel(grey(invert(tintRed(kIn)))), pixel(tintRed(grey(invert(kIn)))),
                         pixel(invert(grey(tintRed(kIn))))})
    ASSERT_FALSE(graphics_test::near(other, chained, 2)) << hex(other);
  // Nothing is cleared between the rounds, so each enable() has to replace the passes of the one
  // before; adding to them would give six on the second round.
  for (sh::BasicShader* member : {gray.get(), inv.get(), tint.get()}) {
    member->enable();
    EXPECT_EQ(installed(*engine),
              (std::vector<sh::PostProcess*>{inv->model.get(), tint->model.get(), gray->model.get()}));
    EXPECT_EQ(engine->shaderLayer->numChildren(), 3);
    EXPECT_EQ(engine->shaderLayer->getChildAt(0).get(), inv->model.get());
    EXPECT_EQ(engine->shaderLayer->getChildAt(2).get(), gray->model.get());
    uint32_t got = centre();
    // The expected value is rounded once at the end, while the passes may round in between, hence
    // the tolerance of 2.
    EXPECT_TRUE(graphics_test::near(got, chained, 2)) << hex(got) << " for " << hex(chained);
  }
}

TEST_F(Chains, ALoopIsInstalledOncePerPassAndReachesTheScreen) {
  auto a = make<sh::InvertShader>();
  auto b = make<sh::TintShader>(0xFF0000, 0.5);
  a->combine(b);
  b->combine(a);
  a->enable();
  // a's parent b comes first; b's parent a is listed already, and so is a's
  // target b.
  EXPECT_EQ(installed(*engine), (std::vector<sh::PostProcess*>{b->model.get(), a->model.get()}));
  uint32_t got = centre();
  EXPECT_TRUE(graphics_test::near(got, pixel(invert(tintRed(kIn))), 2)) << hex(got);
  // Starting from the other member turns the order round: red now goes 48, 207, 231 instead of 48,
  // 151.5, 103.5.
  b->enable();
  EXPECT_EQ(installed(*engine), (std::vector<sh::PostProcess*>{a->model.get(), b->model.get()}));
  got = centre();
  EXPECT_TRUE(graphics_test::near(got, pixel(tintRed(invert(kIn))), 2)) << hex(got);
  // The loop holds itself; a's end of it is cut so the two can go.
  a->multipassTarget = nullptr;
  a->multipassParent = nullptr;
}

TEST_F(Chains, TheHudCanBeDrawnOverThePassesResult) {
  auto badge = make<platform::display::Shape>();
  badge->graphics().beginFill(0xFF0000);
  badge->graphics().drawRect(0, 0, 20, 20);
  badge->graphics().endFill();
  engine->hudLayer->addChild(badge);
  inv->multipassTarget = nullptr;  // the invert alone
  inv->enable();
  EXPECT_EQ(hex(frame()->getPixel32(10, 10)), hex(0xFF00FFFFu));  // processed with the scene
  engine->toggleShadersForHUD();
  auto out = frame();
  EXPECT_EQ(hex(out->getPixel32(10, 10)), hex(0xFFFF0000u));  // drawn over the result
  // The scene is still inverted, so the toggle moved the badge and left the pass running.
  EXPECT_TRUE(graphics_test::near(out->getPixel32(480, 300), pixel(invert(kIn)), 2));
  engine->toggleShadersForHUD();
  EXPECT_EQ(hex(frame()->getPixel32(10, 10)), hex(0xFF00FFFFu));
  inv->multipassTarget = tint;
}

TEST_F(Chains, DisableRemovesEveryPassAndLinksStay) {
  gray->enable();
  frame();
  inv->disable();  // any member: every installed pass goes
  EXPECT_EQ(engine->shaderLayer->numChildren(), 0);
  // Disabling empties the list but leaves it in place; the next line dereferences it, hence the
  // ASSERT.
  ASSERT_TRUE(engine->shaders);
  EXPECT_TRUE(engine->shaders->empty());
  // A null target is the back buffer; a target left behind would send later drawing into the
  // texture of a removed pass.
  EXPECT_EQ(platform::render::Renderer::current()->renderTarget(), nullptr);
  EXPECT_EQ(hex(frame()->getPixel32(480, 300)), hex(kColor));
  EXPECT_EQ(inv->multipassTarget.get(), tint.get());
  EXPECT_EQ(gray->multipassParent.get(), tint.get());
  // Enabling the last member again finds the other two through the links that stayed.
  gray->enable();
  EXPECT_EQ(engine->shaders->size(), 3u);
}

// An effect that says when it goes.
class Watched : public sh::InvertShader {
 public:
  // The flag is held by reference and written in the destructor, so it must outlive the effect.
  explicit Watched(bool& gone) : gone_(gone) {}
  ~Watched() override { gone_ = true; }

 private:
  bool& gone_;
};

TEST_F(Chains, AnEnabledEffectLivesUntilItIsCleared) {
  bool gone = false;
  // The temporary reference ends with this statement; from here on the effect lives on what
  // enable() stored.
  make<Watched>(gone)->enable();  // the script keeps no reference
  EXPECT_FALSE(gone);
  EXPECT_TRUE(graphics_test::near(centre(), pixel(invert(kIn)), 2));
  EXPECT_FALSE(gone);
  engine->clearShaders();
  EXPECT_TRUE(gone);
  EXPECT_EQ(hex(centre()), hex(kColor));
}

TEST_F(Chains, AddingReplacesTheInstalledListAndSaysSo) {
  TraceCapture traces;
  gray->enable();
  EXPECT_TRUE(traces.lines.empty());
  engine->clearShaders();
  // The list was emptied just before, yet adding still traces the message, once; and passing one
  // model brings in its whole chain of three.
  engine->addShader(gray->model.get());
  EXPECT_EQ(traces.lines, std::vector<std::string>{
                              "Enabling a shader over an existing shader. Clearing existing shader first."});
  EXPECT_EQ(engine->shaders->size(), 3u);
}

TEST_F(Chains, RebuildingReplacesEveryCaptureTexture) {
  gray->enable();
  // Kept for comparing addresses, not for reading through: the textures may be gone after
  // resetShaders().
  std::vector<const platform::render::RenderTexture*> before;
  for (sh::PostProcess* p : installed(*engine)) before.push_back(p->texture.get());
  engine->resetShaders();
  std::vector<sh::PostProcess*> passes = installed(*engine);
  for (size_t i = 0; i < passes.size(); ++i) {
    EXPECT_NE(passes[i]->texture.get(), before[i]);
    EXPECT_EQ(passes[i]->texture->width(), kW);
  }
  EXPECT_TRUE(graphics_test::near(centre(), pixel(grey(tintRed(invert(kIn)))), 2));
}

// The running transition draws after the drawing listeners; the frame is
// handed to the first pass only after both.
class Recording : public com::tessary::graphics::transitions::Transition {
 public:
  explicit Recording(std::vector<std::string>& log) : Transition(1.0), log_(log) {}
  void draw(core::Object*) override { log_.push_back(targetName()); }
  static std::string targetName() {
    return platform::render::Renderer::current()->renderTarget() ? "pass texture" : "back buffer";
  }

 private:
  std::vector<std::string>& log_;
};

TEST_F(Chains, TheEngineHandsTheFrameToTheFirstPassLast) {
  gray->enable();
  engine->clearShaders();
  gray->enable();
  std::vector<std::string> log;
  engine->whenDrawingListeners->push(Dynamic(core::Function::make([&log](core::Args) {
    log.push_back("listener on " + Recording::targetName());
    return Dynamic();
  })));
  engine->leave = make<Recording>(log);
  // Set by hand, without start(), so that the engine treats the transition as running.
  engine->leave->active = true;
  engine->draw();
  EXPECT_EQ(log, (std::vector<std::string>{"listener on back buffer", "back buffer"}));
  // gray was enabled, but the target is inv's texture, since inv heads the chain.
  EXPECT_EQ(platform::render::Renderer::current()->renderTarget(), inv->model->texture.get());
  // The transition refers to the local log, so the engine lets go of it before the log is
  // destroyed.
  engine->leave = nullptr;
}

}  // namespace
}  // namespace effects_test
