// Shader programs: what a failing stage or link traces, one-stage programs,
// lookups on unlinked programs, and the pass that stands in for an unlinked
// program with a plain copy.

#include "EffectsFixture.h"
#include "GraphicsTestEnvironment.h"
#include "core/Array.h"
#include "core/Maps.h"
#include "core/Reflect.h"
#include "engine/TraceCapture.h"
#include "graphics/shaders/GlslSources.h"
#include "graphics/shaders/InlineShader.h"
#include "graphics/shaders/PostProcess.h"
#include "graphics/shaders/Shader.h"
#include "platform/display/Bitmap.h"

namespace effects_test {
namespace {

namespace sh = com::tessary::graphics::shaders;
using core::make;
using engine_test::TraceCapture;

// level feeds gl_FragColor, so it stays an active uniform and a linked program gives it a location
// of 0 or more.
const char* const kFragment = R"(
uniform float level;
void main() { gl_FragColor = vec4(level, 0.0, 0.0, 1.0); }
)";

TEST_F(EffectsTest, AStageThatDoesNotCompileEndsTheProgram) {
  const std::string vertex = sh::PostProcess::vertexShader;
  {
    TraceCapture traces;
    auto shader =
        make<sh::Shader>(std::vector<sh::Shader::Source>{{"void main() { oops }", false}, {kFragment, true}});
    // Two lines and no link message: linking is not reported once a stage has failed. The ASSERT
    // guards the indexing below.
    ASSERT_EQ(traces.lines.size(), 2u);  // the info log; "From source:" and the text
    EXPECT_EQ(traces.lines[1], "From source:\nvoid main() { oops }");
    EXPECT_EQ(traces.positions[0].className, "com.tessary.graphics.shaders.Shader");
    EXPECT_EQ(traces.positions[0].method, "compile");
    EXPECT_FALSE(shader->linked());
    // A program name exists although nothing was linked, so linked() and not program tells whether
    // the shader can be used.
    EXPECT_NE(shader->program, 0u);
    // level is declared in the valid fragment stage, yet its lookup gives -1 just like the other
    // names.
    for (const char* name : {"level", "uImage0", "aVertex"}) EXPECT_EQ(shader->uniform(name), -1) << name;
    EXPECT_EQ(shader->attribute("aVertex"), -1);
  }
  {
    TraceCapture traces;
    // Here the vertex stage compiles and the fragment stage fails; the outcome is again two lines
    // and no link.
    auto shader =
        make<sh::Shader>(std::vector<sh::Shader::Source>{{vertex, false}, {"void main() { nope; }", true}});
    EXPECT_EQ(traces.lines.size(), 2u);
    EXPECT_FALSE(shader->linked());
    EXPECT_EQ(shader->uniform("level"), -1);
  }
}

TEST_F(EffectsTest, AProgramThatDoesNotLinkTracesThreeLines) {
  TraceCapture traces;
  // The stages disagree on the type of their varying.
  auto shader = make<sh::Shader>(std::vector<sh::Shader::Source>{
      {"varying vec3 v; void main() { v = vec3(1.0); gl_Position = vec4(0.0); }", false},
      {"varying vec2 v; void main() { gl_FragColor = vec4(v, 0.0, 1.0); }", true}});
  ASSERT_EQ(traces.lines.size(), 3u);
  EXPECT_EQ(traces.lines[1], "VALIDATE_STATUS: 0");
  // rfind from position 0 can match just at the start, so this is a prefix test; the text after
  // the prefix is left open.
  EXPECT_EQ(traces.lines[2].rfind("ERROR: ", 0), 0u);
  EXPECT_FALSE(shader->linked());
  EXPECT_EQ(shader->uniform("v"), -1);
}

TEST_F(EffectsTest, TheShaderAddsNoStageOfItsOwn) {
  TraceCapture traces;
  auto fragmentOnly = make<sh::Shader>(std::vector<sh::Shader::Source>{{kFragment, true}});
  EXPECT_TRUE(traces.lines.empty());
  EXPECT_TRUE(fragmentOnly->linked());
  EXPECT_GE(fragmentOnly->uniform("level"), 0);
  // By name: entries without "fragment" are vertex stages.
  auto entries = make<core::Array>();
  auto vertexEntry = make<core::StringMap>();
  vertexEntry->set("src", core::Dynamic(sh::PostProcess::vertexShader));
  auto fragmentEntry = make<core::StringMap>();
  fragmentEntry->set("src", core::Dynamic(kFragment));
  fragmentEntry->set("fragment", core::Dynamic(true));
  entries->push(core::Dynamic(vertexEntry));
  entries->push(core::Dynamic(fragmentEntry));
  const core::Dynamic arg(entries);
  core::Ref<core::Object> byName =
      core::createInstance("com.tessary.graphics.shaders.Shader", core::Args(&arg, 1));
  auto* shader = dynamic_cast<sh::Shader*>(byName.get());
  ASSERT_TRUE(shader);
  EXPECT_TRUE(shader->linked());
  EXPECT_GE(shader->attribute("aVertex"), 0);
  const core::Dynamic name("level");
  // The call by name has to reach the same lookup as the direct one, so the two locations are
  // compared instead of a fixed number, which the GL driver chooses.
  EXPECT_EQ(core::callMethod(*shader, "uniform", core::Args(&name, 1)).toInt(), shader->uniform("level"));
  EXPECT_TRUE(traces.lines.empty());
}

TEST_F(EffectsTest, AnUnlinkedPassShowsItsPictureUnchanged) {
  auto picture = platform::display::BitmapData::create(kW, kH, false, 0xFF336699);
  // The rectangle sits off centre, so a copy that was flipped or shifted would miss its colours at
  // the points read below.
  picture->fillRect({100, 100, 200, 50}, 0xFFFFCC00);
  engine->master->addChild(make<platform::display::Bitmap>(picture));
  TraceCapture traces;
  auto broken = make<sh::InlineShader>("void main() { this is not GLSL }");
  EXPECT_EQ(traces.lines.size(), 2u);
  sh::PostProcess& pass = *broken->model;
  for (int32_t location : {pass.imageUniform, pass.timeUniform, pass.resolutionUniform,
                           pass.resolutionUsUniform, pass.vertexSlot, pass.texCoordSlot})
    EXPECT_EQ(location, -1);
  // Setting a uniform that has no location must not fail; reading it back gives -1, not 0.5.
  broken->setProperty("level", core::Dynamic(0.5));
  EXPECT_EQ(broken->getProperty("level"), -1);
  broken->enable();
  auto out = frame();
  // Two points are opposite corners of the screen; (150, 120) and (299, 149) lie in the rectangle,
  // the latter on its last pixel, as 100 + 200 - 1 = 299 and 100 + 50 - 1 = 149.
  for (auto [x, y] : {std::pair{0, 0}, std::pair{150, 120}, std::pair{959, 599}, std::pair{299, 149}})
    EXPECT_EQ(graphics_test::hex(out->getPixel32(x, y)), graphics_test::hex(picture->getPixel32(x, y)));
}

}  // namespace
}  // namespace effects_test
