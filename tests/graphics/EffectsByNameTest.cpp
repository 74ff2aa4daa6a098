// The transition kinds and the effects as scripts reach them: by dotted name,
// with their constructors' defaults for absent or null arguments.

#include <cmath>

#include "EffectsFixture.h"
#include "core/Class.h"
#include "core/Reflect.h"
#include "graphics/shaders/BasicShader.h"
#include "graphics/shaders/PostProcess.h"
#include "graphics/transitions/Transition.h"

namespace effects_test {
namespace {

using core::Dynamic;

// Takes the part of the dotted name after the common prefix, such as "shaders.BlurShader". Leaving
// args out calls the constructor with no arguments at all, which is a different case from passing
// null ones.
core::Ref<core::Object> create(const char* name, std::vector<Dynamic> args = {}) {
  return core::createInstance(std::string("com.tessary.graphics.") + name, core::Args(args));
}

// Args gets a pointer to n and a count of 1, so n is a named local that lives until the call
// returns.
double property(core::Object& effect, const char* name) {
  const Dynamic n(name);
  return core::callMethod(effect, "getProperty", core::Args(&n, 1)).toFloat();
}

TEST_F(EffectsTest, TransitionKindsByName) {
  namespace tr = com::tessary::graphics::transitions;
  const Dynamic master(engine->master), colour(engine->colorLayer);
  struct Case {
    const char* name;
    std::vector<Dynamic> args;
    const char* field;
    double value;
  };
  // Each row names a field whose value follows from the arguments or the defaults. The fade colour
  // is compared as a signed 32-bit number, so 0xff000000 is expected as -16777216. The circle's
  // 567 agrees with the half diagonal of a 960 by 600 stage, 566.04, rounded up.
  for (const Case& c : std::vector<Case>{
           {"transitions.SlideTransition", {master, colour, Dynamic(0.7), Dynamic("left")}, "tx", kW},
           {"transitions.FadeOutTransition", {Dynamic(0.3)}, "color", static_cast<int32_t>(0xff000000)},
           {"transitions.FadeInTransition", {Dynamic(0.5), Dynamic(255)}, "color", 255},
           {"transitions.CrossfadeTransition", {Dynamic(root), Dynamic(0.3)}, "duration", 0.3},
           {"transitions.RectangleTransition", {Dynamic("in"), Dynamic(1.0), Dynamic(0)}, "endWidth", kW},
           {"transitions.CircleTransition", {Dynamic("out"), Dynamic(1.0)}, "beginRadius", 567},
           {"transitions.BubblesTransition", {Dynamic("in"), Dynamic(1.0)}, "numBubbles", 50},
           {"transitions.BlindsTransition", {Dynamic("out"), Dynamic(1.0)}, "numBlinds", 10},
           {"transitions.PixelizeTransition", {Dynamic(1.0), Dynamic(15), Dynamic(1)}, "beginPixelSize", 15},
       }) {
    // Adds the class name to failures in this round, since all the rows share the same check
    // lines.
    SCOPED_TRACE(c.name);
    core::Ref<core::Object> t = create(c.name, c.args);
    ASSERT_TRUE(t);
    EXPECT_TRUE(dynamic_cast<tr::Transition*>(t.get()));
    EXPECT_EQ(core::getField(*t, c.field).toFloat(), c.value);
    // The order matters: a new transition is not complete, start makes it active, and cleanup ends
    // it before the next row starts another on the same engine.
    EXPECT_FALSE(core::callMethod(*t, "isComplete", {}).toBool());
    core::callMethod(*t, "start", {});
    EXPECT_TRUE(core::getField(*t, "active").toBool());
    core::callMethod(*t, "cleanup", {});
  }
  const core::Class* slide = core::Class::forName("com.tessary.graphics.transitions.SlideTransition");
  ASSERT_TRUE(slide);
  EXPECT_EQ(core::getStatic(*slide, "SLIDE_DOWN").toString(), "down");
}

TEST_F(EffectsTest, EffectsByNameTakeTheirDefaultsForNull) {
  struct Case {
    const char* name;
    std::vector<Dynamic> args;
    const char* uniform;
    double value;
  };
  // Dynamic() stands for a null argument and a shorter list for absent ones. Three nulls before
  // the 7 show that skipped parameters keep their place, so it reaches sampleY. HueShader turns 90
  // into pi / 2 unless its second argument is false.
  for (const Case& c : std::vector<Case>{
           {"shaders.TintShader", {Dynamic(0x00FF00), Dynamic()}, "amount", 1},
           {"shaders.TintShader", {Dynamic(0x00FF00)}, "green", 1},
           {"shaders.SharpenShader", {}, "amount", 2},
           {"shaders.ScanlineShader", {Dynamic()}, "scale", 1},
           {"shaders.HueShader", {Dynamic(90)}, "hue", M_PI / 2},
           {"shaders.HueShader", {Dynamic(1.5), Dynamic(false)}, "hue", 1.5},
           {"shaders.GrainShader", {Dynamic(), Dynamic(true)}, "colored", 1},
           {"shaders.GrainShader", {}, "grainsize", 1.6},
           {"shaders.CSBShader", {Dynamic(), Dynamic(0.5)}, "brightness", 0.5},
           {"shaders.BlurShader", {}, "radius", 2},
           {"shaders.BloomShader", {Dynamic(), Dynamic(), Dynamic(), Dynamic(7)}, "sampleY", 7},
           {"shaders.BloomShader", {}, "highMultiplier", 0.0075},
       }) {
    SCOPED_TRACE(c.name);
    core::Ref<core::Object> effect = create(c.name, c.args);
    ASSERT_TRUE(effect);
    // The tolerance leaves room for rounding in derived values such as 90 degrees in radians.
    EXPECT_NEAR(property(*effect, c.uniform), c.value, 1e-6) << c.uniform;
  }
  // These three take no arguments and have no parameter to read back, so being created is the
  // whole check.
  for (const char* name : {"shaders.SepiaShader", "shaders.InvertShader", "shaders.GrayscaleShader"})
    EXPECT_TRUE(create(name)) << name;

  const core::Class* csb = core::Class::forName("com.tessary.graphics.shaders.CSBShader");
  ASSERT_TRUE(csb);
  // The null stands where create takes the name of the parameter, and the 3 then goes to contrast.
  const std::vector<Dynamic> args = {Dynamic(), Dynamic(3)};
  Dynamic made = core::callStatic(*csb, "create", core::Args(args));
  ASSERT_TRUE(made.asObject());
  EXPECT_EQ(property(*made.asObject(), "contrast"), 3);

  // Chains and parameters by name.
  core::Ref<core::Object> a = create("shaders.InvertShader"), b = create("shaders.GrayscaleShader");
  const Dynamic other(b);
  // combine returns its argument, not the effect it was called on, so a chain of calls moves on to
  // the last effect.
  EXPECT_EQ(core::callMethod(*a, "combine", core::Args(&other, 1)).asObject(), b.get());
  EXPECT_EQ(core::getField(*b, "multipassParent").asObject(), a.get());
  // Only b, the end of the chain, is enabled, yet two passes appear: its parent a comes along.
  // Disabling b below takes both away again.
  core::callMethod(*b, "enable", {});
  EXPECT_EQ(engine->shaders->size(), 2u);
  auto* pass = core::getField(*b, "model").as<com::tessary::graphics::shaders::PostProcess>();
  ASSERT_TRUE(pass);
  EXPECT_EQ(core::getField(*pass, "basicShader").asObject(), b.get());
  const Dynamic scale(0.5);
  // The time scale is set on the effect but read back from its pass, which shows that the effect
  // hands it on.
  core::callMethod(*b, "setTimeScale", core::Args(&scale, 1));
  EXPECT_EQ(core::getField(*pass, "timeScale").toFloat(), 0.5);
  core::callMethod(*b, "disable", {});
  EXPECT_TRUE(engine->shaders->empty());
  // b still points back to a through multipassParent, so clearing a's forward link leaves the two
  // without a loop of references.
  core::setField(*a, "multipassTarget", Dynamic());
}

}  // namespace
}  // namespace effects_test
