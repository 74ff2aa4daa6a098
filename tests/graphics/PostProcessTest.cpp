// The post-processing pass: named uniforms (set, read, queued, tweened), its
// running time, its sources (plain text, assets, ".glslx" documents) and its
// capture texture across screen reloads.

#include <utility>

#include "EffectsFixture.h"
#include "GraphicsTestEnvironment.h"
#include "core/Array.h"
#include "core/Reflect.h"
#include "core/ThrownString.h"
#include "engine/Config.h"
#include "engine/TraceCapture.h"
#include "graphics/shaders/ExternalShader.h"
#include "graphics/shaders/InlineShader.h"
#include "graphics/shaders/PostProcess.h"
#include "graphics/shaders/Shader.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "platform/render/GL.h"
#include "platform/render/RenderTexture.h"
#include "utils/motion/Easing.h"
#include "utils/motion/TweenManager.h"

namespace effects_test {
namespace {

namespace sh = com::tessary::graphics::shaders;
using com::tessary::utils::motion::TweenManager;
using core::Dynamic;
using core::make;
using engine_test::TraceCapture;

// Red shows the uniform level, green the sum of the array levels, blue the
// running time in seconds.
const char* const kLevels = R"(
uniform float level;
uniform float levels[3];
uniform float uTime;
void main() { gl_FragColor = vec4(level, levels[0] + levels[1] + levels[2], uTime / 1000.0, 1.0); }
)";

int red(const core::Ref<platform::display::BitmapData>& img) {
  return (img->getPixel32(480, 300) >> 16) & 255;
}
int green(const core::Ref<platform::display::BitmapData>& img) {
  return (img->getPixel32(480, 300) >> 8) & 255;
}
int blue(const core::Ref<platform::display::BitmapData>& img) {
  return img->getPixel32(480, 300) & 255;
}

TEST_F(EffectsTest, NamedUniformsAreQueuedAndUploadedAtTheNextRender) {
  auto effect = make<sh::InlineShader>(kLevels);
  sh::PostProcess& pass = *effect->model;
  // Declared but never set: -1. Unknown names are not remembered.
  EXPECT_EQ(effect->getProperty("level"), -1);
  effect->setProperty("missing", Dynamic(1.0));
  EXPECT_EQ(effect->getProperty("missing"), -1);
  EXPECT_TRUE(pass.changedUniforms->empty());
  effect->enable();

  effect->setProperty("level", Dynamic(0.2));
  effect->setProperty("level", Dynamic(0.6));
  ASSERT_EQ(pass.changedUniforms->size(), 2u);
  EXPECT_EQ((*pass.changedUniforms)[0].asObject(), (*pass.changedUniforms)[1].asObject());  // one record, queued twice
  EXPECT_DOUBLE_EQ(effect->getProperty("level"), 0.6);
  EXPECT_NEAR(red(frame()), 153, 1);
  EXPECT_TRUE(pass.changedUniforms->empty());
  EXPECT_GE(pass.changedUniforms->items().capacity(), 2u);

  auto three = make<core::Array>(std::vector<Dynamic>{Dynamic(0.1), Dynamic(0.2), Dynamic(0.3)});
  effect->setProperty("levels", Dynamic(three));
  EXPECT_NEAR(green(frame()), 153, 1);
  EXPECT_EQ(effect->getProperty("levels"), 0);  // not a number
  // An empty array is kept but uploads nothing: the program keeps its values.
  effect->setProperty("levels", Dynamic(make<core::Array>()));
  EXPECT_NEAR(green(frame()), 153, 1);
}

TEST_F(EffectsTest, TweenedUniformsStartFromTheSetValue) {
  auto effect = make<sh::InlineShader>(kLevels);
  sh::PostProcess& pass = *effect->model;
  effect->tweenProperty("level", 1.0, 1.0);
  EXPECT_EQ(pass.uniformTweens->size(), 0u);
  EXPECT_TRUE(TweenManager::activeObjects->empty());
  EXPECT_EQ(effect->getProperty("level"), -1);

  effect->setProperty("level", Dynamic(0.2));
  effect->tweenProperty("level", 1.0, 1.0);
  for (int i = 0; i < 50; ++i) TweenManager::update(10);
  EXPECT_NEAR(effect->getProperty("level"), 0.6, 1e-9);
  effect->enable();
  EXPECT_NEAR(red(frame()), 153, 1);
  // Restarted from where it is; a duration of 0 sets the end at once.
  effect->tweenProperty("level", 0.0, 0.0, com::tessary::utils::motion::Easing::quadIn);
  EXPECT_EQ(effect->getProperty("level"), 0);
  EXPECT_FALSE(pass.changedUniforms->empty());
  EXPECT_EQ(red(frame()), 0);
  // By name, a null duration counts as one second.
  const std::vector<Dynamic> args = {Dynamic("level"), Dynamic(1.0), Dynamic(), Dynamic()};
  core::callMethod(*effect, "tweenProperty", core::Args(args));
  for (int i = 0; i < 50; ++i) TweenManager::update(10);
  EXPECT_NEAR(effect->getProperty("level"), 0.5, 1e-9);
}

TEST_F(EffectsTest, TheRunningTimeFollowsTheTimeScale) {
  auto effect = make<sh::InlineShader>(kLevels);
  sh::PostProcess& pass = *effect->model;
  effect->enable();
  Engine::elapsedTime = 16;
  struct Case {
    double scale, perFrame;
  };
  double expected = 0;
  for (Case c : {Case{1, 16}, Case{0, 0}, Case{2, 32}}) {
    effect->setTimeScale(c.scale);
    for (int i = 0; i < 3; ++i) {
      frame();
      expected += c.perFrame;
      EXPECT_DOUBLE_EQ(pass.time, expected) << c.scale;
    }
  }
  // 16 + 16 + 16 + 0 + 0 + 0 + 32 + 32 + 32 = 144 ms, seen by the program.
  EXPECT_NEAR(blue(frame()), std::lround((144 + 32) / 1000.0 * 255), 1);
}

const char* const kRed = "void main() { gl_FragColor = vec4(1.0, 0.0, 0.0, 1.0); }";
const char* const kVertex = R"(
attribute vec4 aVertex;
attribute vec2 aTexCoord;
varying vec2 vTexCoord;
void main() { vTexCoord = aTexCoord; gl_Position = vec4(aVertex.x * 0.5, aVertex.y * 0.5, 0.0, 1.0); }
)";

TEST_F(EffectsTest, ShaderDocumentsAndPlainAssets) {
  set.writeText("assets/data/plain.frag", kRed);
  set.writeText("assets/data/cdata.glslx", std::string("<shader>\n  <fragment>\n    <![CDATA[") + kRed +
                                               "]]>\n  </fragment>\n</shader>");
  set.writeText("assets/data/text.glslx",
                "<any><fragment>void main() { gl_FragColor = vec4(1.0, 0.0, 0.0, 1.0); }"
                "</fragment></any>");
  set.writeText("assets/data/both.glslx", std::string("<shader><vertex><![CDATA[") + kVertex +
                                              "]]></vertex><fragment>" + kRed + "</fragment></shader>");
  // Exactly ".glslx" is a plain fragment asset.
  set.writeText(".glslx", kRed);
  TraceCapture traces;
  for (const char* name : {"plain.frag", "cdata.glslx", "text.glslx"}) {
    auto effect = make<sh::ExternalShader>(name);
    effect->enable();
    EXPECT_EQ(frame()->getPixel32(5, 5), 0xFFFF0000u) << name;
  }
  // With its own vertex stage: the quad at half size, black around it.
  auto half = make<sh::ExternalShader>("both.glslx");
  half->enable();
  auto out = frame();
  EXPECT_EQ(out->getPixel32(480, 300), 0xFFFF0000u);
  EXPECT_EQ(out->getPixel32(5, 5), 0xFF000000u);
  auto plainPass = make<sh::PostProcess>(nullptr, ".glslx");
  EXPECT_TRUE(plainPass->fullScreenShader->linked());
  for (const std::string& line : traces.lines) EXPECT_EQ(line.rfind("Enabling a shader", 0), 0u) << line;
}

// GL buffers and textures made less those deleted, while counting.
long gPassLiveGl = 0;
decltype(platform::render::GL::genBuffers) gPassGenBuffers;
decltype(platform::render::GL::deleteBuffers) gPassDeleteBuffers;
decltype(platform::render::GL::genTextures) gPassGenTextures;
decltype(platform::render::GL::deleteTextures) gPassDeleteTextures;

// Counts the live GL buffers and textures while it exists.
struct LiveGlObjects {
  LiveGlObjects() {
    platform::render::GL& gl = platform::render::gl();
    gPassLiveGl = 0;
    gPassGenBuffers = gl.genBuffers, gPassDeleteBuffers = gl.deleteBuffers;
    gPassGenTextures = gl.genTextures, gPassDeleteTextures = gl.deleteTextures;
    gl.genBuffers = [](GLsizei n, GLuint* ids) { gPassLiveGl += n, gPassGenBuffers(n, ids); };
    gl.deleteBuffers = [](GLsizei n, const GLuint* ids) { gPassLiveGl -= n, gPassDeleteBuffers(n, ids); };
    gl.genTextures = [](GLsizei n, GLuint* ids) { gPassLiveGl += n, gPassGenTextures(n, ids); };
    gl.deleteTextures = [](GLsizei n, const GLuint* ids) { gPassLiveGl -= n, gPassDeleteTextures(n, ids); };
  }
  ~LiveGlObjects() {
    platform::render::GL& gl = platform::render::gl();
    gl.genBuffers = gPassGenBuffers, gl.deleteBuffers = gPassDeleteBuffers;
    gl.genTextures = gPassGenTextures, gl.deleteTextures = gPassDeleteTextures;
  }
  long live() const { return gPassLiveGl; }
};

TEST_F(EffectsTest, BadShaderSources) {
  set.writeText("assets/data/nofragment.glslx", "<shader><vertex>void main() {}</vertex></shader>");
  set.writeText("assets/data/nested.glslx", "<shader><fragment><b>void main() {}</b></fragment></shader>");
  set.writeText("assets/data/broken.glslx", "<shader><fragment>");
  set.writeText("assets/data/safe.frag", kRed);
  struct Case {
    const char* name;
    const char* message;  // the start of the thrown text
  };
  for (Case c :
       {Case{"nofragment.glslx", "The shader document \"assets/data/nofragment.glslx\" has no fragment"},
        Case{"nested.glslx", "The fragment element of the shader document \"assets/data/nested.glslx\""},
        Case{"broken.glslx", ""}, Case{"missing.glslx", ""}}) {
    // A document refused leaves no GL buffer or texture behind, and traces
    // nothing of the framebuffer.
    LiveGlObjects gl;
    TraceCapture traces;
    try {
      make<sh::ExternalShader>(c.name);
      ADD_FAILURE() << c.name << " was accepted";
    } catch (const core::ThrownString& e) {
      EXPECT_EQ(e.text().rfind(c.message, 0), 0u) << e.text();
      EXPECT_FALSE(e.text().empty());
    }
    EXPECT_EQ(gl.live(), 0) << c.name;
    EXPECT_TRUE(traces.lines.empty()) << c.name;
  }
  // A missing plain asset, and a name that would leave the asset folder, are
  // no text: the fragment stage does not compile.
  for (const char* name : {"missing.frag", "../data/safe.frag", "/etc/hostname"}) {
    TraceCapture traces;
    auto effect = make<sh::ExternalShader>(name);
    EXPECT_EQ(traces.lines.size(), 2u) << name;
    EXPECT_FALSE(effect->model->fullScreenShader->linked()) << name;
  }
}

TEST_F(EffectsTest, TheCaptureTextureFollowsTheWindowSize) {
  auto effect = make<sh::InlineShader>(kRed);
  sh::PostProcess& pass = *effect->model;
  ASSERT_TRUE(pass.texture);
  EXPECT_EQ(pass.texture->width(), kW);
  EXPECT_EQ(pass.texture->height(), kH);
  effect->enable();
  core::Ref<platform::render::RenderTexture> before = pass.texture;
  com::tessary::Config::gameScale = 1.5;
  engine->reloadScreen();
  EXPECT_NE(pass.texture.get(), before.get());
  EXPECT_EQ(pass.texture->width(), core::truncToInt(Universal::windowWidth));
  EXPECT_EQ(pass.texture->width(), 1440);
  EXPECT_EQ(pass.texture->height(), 900);
  EXPECT_EQ(before->glTexture(), 0u);  // disposed
  // createTexture replaces it without disposing the old one.
  core::Ref<platform::render::RenderTexture> kept = pass.texture;
  pass.createTexture(64, 32);
  EXPECT_EQ(pass.texture->width(), 64);
  EXPECT_NE(kept->glTexture(), 0u);
}

TEST_F(EffectsTest, APassShowsItsProgramsColourOnOpaqueBlack) {
  // Whatever alpha the program gives, the screen shows its colour, opaque:
  // the pass's target starts opaque black and takes the display list's
  // blending.
  auto effect = make<sh::InlineShader>("void main() { gl_FragColor = vec4(0.8, 0.4, 0.2, 0.25); }");
  effect->enable();
  auto img = frame();
  for (auto [x, y] : {std::pair{0, 0}, {480, 300}, {kW - 1, kH - 1}})
    EXPECT_EQ(img->getPixel32(x, y), 0xFFCC6633u) << x << ", " << y;
}

TEST_F(EffectsTest, PassStaticsByName) {
  const core::Class& cls = sh::PostProcess::staticClass();
  EXPECT_EQ(core::getStatic(cls, "UNIFORM_NOT_FOUND").toInt(), -1);
  EXPECT_TRUE(core::getStatic(cls, "isSupported").toBool());
  const Dynamic first = core::getStatic(cls, "vertices");
  auto* quad = first.as<core::Array>();
  ASSERT_TRUE(quad);
  ASSERT_EQ(quad->size(), 24u);
  EXPECT_EQ((*quad)[4].toFloat(), 1);
  EXPECT_EQ((*quad)[5].toFloat(), -1);
  EXPECT_NE(core::getStatic(cls, "vertices").as<core::Array>(), quad);  // a new array each read
  EXPECT_NE(core::getStatic(cls, "vertexShader").toString().find("aTexCoord"), std::string::npos);
}

}  // namespace
}  // namespace effects_test
