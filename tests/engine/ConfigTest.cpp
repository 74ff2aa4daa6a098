/*
 * Checks how Config turns a JSON document into its static fields, and what a second load does when
 * the text has changed. Config's state is static and outlives a test, so first loads go through
 * loadFresh, which drops the remembered document before calling loadFromString. The conversion
 * table reads the statics back by name through reflection. The ConfigReRead tests start from a
 * loaded shipped document and a live Engine, edit the text, load again, then compare the traced
 * lines, the reload counter and the resulting values.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "ShippedConfig.h"
#include "EngineFakes.h"
#include "TraceCapture.h"
#include "core/ClassBuilder.h"
#include "core/Reflect.h"
#include "engine/Config.h"
#include "engine/Engine.h"
#include "graphics/Scale.h"
#include "graphics/ScaleMode.h"
#include "platform/sys/Log.h"

using com::tessary::Config;
using com::tessary::Engine;
using com::tessary::graphics::Scale;
using com::tessary::graphics::ScaleMode;
using engine_test::TraceCapture;

namespace {

// Applies text as a first load (no previous document, no reactions).
void loadFresh(const std::string& text) {
  // An empty data leaves the next load nothing to compare with. Without it, values left by an
  // earlier test would count as changes.
  Config::data = core::Dynamic();
  Config::loadFromString(text);
}

TEST(Config, ShippedDocumentOnTheDesktop) {
  loadFresh(engine_test::kShippedConfig);
  EXPECT_EQ(Config::stageWidth, 320);
  EXPECT_EQ(Config::stageHeight, 200);
  EXPECT_EQ(Config::initSceneID, 6);
  EXPECT_EQ(Config::gameScale, 3.0);
  EXPECT_EQ(Config::scaleMode, ScaleMode::NO_SCALING);
  ASSERT_TRUE(Config::scales);
  ASSERT_EQ(Config::scales->size(), 1u);
  // Compares object identity, not text: the list must hold the very object that _1X() returns.
  EXPECT_EQ((*Config::scales)[0].asObject(), Scale::_1X().get());
  EXPECT_FALSE(Config::startInFullScreen);
  EXPECT_TRUE(Config::forceHiResAssets);
  EXPECT_TRUE(Config::releaseMode);
  // "config-mobile" is not applied on the desktop.
  EXPECT_FALSE(Config::adPositionBottom);
  EXPECT_FALSE(Config::disableBackButton);
  EXPECT_EQ(Config::toolsetInterfaceHost.toString(), "localhost");
  EXPECT_EQ(Config::toolsetInterfacePort.toInt(), 18525);
  EXPECT_EQ(Config::keys->get("shot").toString(), "[DOWN,S,X,J]");
  EXPECT_EQ(Config::buildConfig.as<core::StringMap>()->get("platform").toString(), "mac");
}

TEST(Config, TheGamesOwnDocument) {
  // The game ships this file: without it the package is broken, not the test moot.
  std::ifstream in(DD_SHIPPED_CONFIG);
  ASSERT_TRUE(in) << "the shipped configuration cannot be read: " << DD_SHIPPED_CONFIG;
  std::stringstream text;
  text << in.rdbuf();
  loadFresh(text.str());
  EXPECT_EQ(Config::stageWidth, 320);
  EXPECT_EQ(Config::stageHeight, 200);
  EXPECT_EQ(Config::initSceneID, 6);
  EXPECT_EQ(Config::gameScale, 3.0);
  EXPECT_EQ(Config::scaleMode, ScaleMode::NO_SCALING);
  ASSERT_TRUE(Config::scales);
  ASSERT_EQ(Config::scales->size(), 1u);
  EXPECT_EQ((*Config::scales)[0].asObject(), Scale::_1X().get());
  EXPECT_FALSE(Config::adPositionBottom);
  EXPECT_FALSE(Config::startInFullScreen);
  EXPECT_TRUE(Config::releaseMode);
}

// One row of the table: load doc, read the static called name, compare its text with expected.
// Using text lets one test body cover bools, numbers, enums, lists and maps.
struct Conversion {
  const char* doc;
  const char* name;
  const char* expected;  // text form of the static read by name
};

class ConfigConversion : public ::testing::TestWithParam<Conversion> {};

TEST_P(ConfigConversion, ConvertsByTheStaticsKind) {
  const Conversion& c = GetParam();
  loadFresh(c.doc);
  const core::Class* cls = core::Class::forName("com.tessary.Config");
  // An assertion, not an expectation, because the next line dereferences cls.
  ASSERT_NE(cls, nullptr);
  EXPECT_EQ(core::getStatic(*cls, c.name).toString(), c.expected) << c.doc;
}

// The target's kind decides the conversion. Integers drop the fraction towards zero (2.9 gives 2,
// -2.9 gives -2), and 1e300, too large for an int, gives 0. Strings are never parsed as numbers or
// bools, so "320" gives 0. A bool gives 1 for stageWidth but 0 for gameScale. Enum names are case
// sensitive and fall back to 0, while an unknown scale becomes 1x. A config-desktop block is
// applied where it stands in the document, so of two testAds values the later wins; a platform
// block nested in another is ignored.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ConfigConversion,
    ::testing::Values(Conversion{R"({"releaseMode": 0.5})", "releaseMode", "false"},
                      Conversion{R"({"releaseMode": 2})", "releaseMode", "true"},
                      Conversion{R"({"releaseMode": "true"})", "releaseMode", "false"},
                      Conversion{R"({"stageWidth": 2.9})", "stageWidth", "2"},
                      Conversion{R"({"stageWidth": -2.9})", "stageWidth", "-2"},
                      Conversion{R"({"stageWidth": true})", "stageWidth", "1"},
                      Conversion{R"({"stageWidth": "320"})", "stageWidth", "0"},
                      Conversion{R"({"stageWidth": 1e300})", "stageWidth", "0"},
                      Conversion{R"({"gameScale": 2})", "gameScale", "2"},
                      Conversion{R"({"gameScale": "3"})", "gameScale", "0"},
                      Conversion{R"({"gameScale": true})", "gameScale", "0"},
                      Conversion{R"({"scaleMode": "STRETCH_TO_FIT"})", "scaleMode", "2"},
                      Conversion{R"({"scaleMode": "stretch_to_fit"})", "scaleMode", "0"},
                      Conversion{R"({"scaleMode": 3})", "scaleMode", "0"},
                      Conversion{R"({"physicsMode": "SIMPLE_PHYSICS"})", "physicsMode", "1"},
                      Conversion{R"({"physicsMode": 1})", "physicsMode", "0"},
                      Conversion{R"({"scales": "1x"})", "scales", "null"},
                      Conversion{R"({"scales": ["2x", "bogus"]})", "scales", "[2x,1x]"},
                      Conversion{R"({"keys": 5})", "keys", "{}"},
                      Conversion{R"({"toolsetInterfaceHost": 12})", "toolsetInterfaceHost", "12"},
                      Conversion{R"({})", "toolsetInterfaceHost", "null"},
                      Conversion{R"({"config-desktop": {"config-mobile": {"testAds": true}}})", "testAds", "false"},
                      Conversion{R"({"config-mobile": {"config-desktop": {"testAds": true}}})", "testAds", "false"},
                      Conversion{R"({"config-": {"testAds": true}})", "testAds", "false"},
                      Conversion{R"({"testAds": true, "config-desktop": {"testAds": false}})", "testAds", "false"},
                      Conversion{R"({"config-desktop": {"testAds": false}, "testAds": true})", "testAds", "true"}));

// A load that throws must leave both the converted statics and the remembered document as they
// were, so a later good load still compares against the last good text.
TEST(Config, BadTextChangesNothing) {
  loadFresh(R"({"stageWidth": 320})");
  // Empty text, an unclosed object, plain words and a trailing comma; the last shows that a valid
  // stageWidth before the error isn't kept either.
  for (const char* bad : {"", "{", "not json", "{\"stageWidth\": 1,}"}) {
    EXPECT_THROW(Config::loadFromString(bad), std::exception) << bad;
    EXPECT_EQ(Config::stageWidth, 320);
    EXPECT_EQ(Config::data.toString(), "{stageWidth => 320}");
  }
}

// Gives each test a shipped document already loaded and an engine in place, so the test's own load
// is a re-read.
class ConfigReRead : public ::testing::Test {
 protected:
  void SetUp() override {
    // The counter is static and would otherwise carry reloads over from an earlier test.
    engine_test::FakeApplicationMain::reloads = 0;
    loadFresh(engine_test::kShippedConfig);
    Engine::engine = core::make<Engine>();
  }
  void TearDown() override { Engine::engine = nullptr; }
};

TEST_F(ConfigReRead, SameTextTwiceDoesNothing) {
  TraceCapture traces;
  Config::loadFromString(engine_test::kShippedConfig);
  EXPECT_TRUE(traces.lines.empty());
  EXPECT_EQ(engine_test::FakeApplicationMain::reloads, 0);
}

TEST_F(ConfigReRead, PhysicsModeAndStageWidthTraceAndReloadTheGameOnce) {
  std::string text = engine_test::kShippedConfig;
  // Both names have 14 characters. If the searched text were absent, find would return npos and
  // replace would throw, so the test can't pass on an unedited document.
  text.replace(text.find("NORMAL_PHYSICS"), 14, "SIMPLE_PHYSICS");
  text.replace(text.find("320"), 3, "640");
  TraceCapture traces;
  Config::loadFromString(text);
  EXPECT_EQ(traces.lines, (std::vector<std::string>{"value of stageWidth changed: 320 -> 640",
                                                    "value of physicsMode changed: NORMAL_PHYSICS -> SIMPLE_PHYSICS"}));
  // Two keys changed, yet the game reloads once: the reload belongs to the load as a whole, not to
  // each key.
  EXPECT_EQ(engine_test::FakeApplicationMain::reloads, 1);
  EXPECT_EQ(Config::physicsMode, 1);
}

TEST_F(ConfigReRead, ANewKeyIsNeitherTracedNorReactedToAndADroppedOneReadsNull) {
  // The first document lacks physicsMode, whose change reloads the game.
  std::string without = engine_test::kShippedConfig;
  // The 32 characters take in the trailing comma, which keeps the remaining text valid JSON.
  without.erase(without.find("\"physicsMode\": \"NORMAL_PHYSICS\","), 32);
  loadFresh(without);
  // A missing physicsMode reads 0, so the 1 seen at the end can only come from the second load.
  ASSERT_EQ(Config::physicsMode, 0);
  std::string text = engine_test::kShippedConfig;
  text.replace(text.find("NORMAL_PHYSICS"), 14, "SIMPLE_PHYSICS");
  // One edit does both jobs: it drops showConsole, the key expected to be traced as null, and adds
  // landscape, a new key expected to stay silent.
  text.replace(text.find("\"showConsole\": false"), 20, "\"landscape\": true");
  TraceCapture traces;
  Config::loadFromString(text);
  EXPECT_EQ(traces.lines, (std::vector<std::string>{"value of showConsole changed: false -> null"}));
  EXPECT_EQ(engine_test::FakeApplicationMain::reloads, 0) << "the new physicsMode reloads nothing";
  EXPECT_EQ(Config::physicsMode, 1) << "and takes effect";
  EXPECT_TRUE(Config::landscape);
}

TEST_F(ConfigReRead, ReleaseModeReappliesTracingAndReactionsCanBeSkipped) {
  std::string text = engine_test::kShippedConfig;
  text.replace(text.find("\"releaseMode\": true"), 19, "\"releaseMode\": false");
  {
    TraceCapture traces;
    // With false as second argument the values are still applied, but the change isn't traced.
    Config::loadFromString(text, false);
    EXPECT_TRUE(traces.lines.empty());
    EXPECT_FALSE(Config::releaseMode);
  }
  // The block above left releaseMode false. Going back to the shipped text makes the next load a
  // real change from true to false.
  loadFresh(engine_test::kShippedConfig);
  // Starting from 0 proves that the level 5 checked below was set by the load.
  platform::sys::setLogLevel(0);
  TraceCapture traces;
  Config::loadFromString(text);
  EXPECT_TRUE(traces.has("value of releaseMode changed: true -> false"));
  // Tracing, and with it the platform's log, is on again.
  EXPECT_EQ(platform::sys::logLevel(), 5);
}

// With no engine the reaction to a changed stageWidth is skipped, but the new value 640 still
// takes effect.
TEST_F(ConfigReRead, BeforeAnyEngineNothingIsReloaded) {
  Engine::engine = nullptr;
  std::string text = engine_test::kShippedConfig;
  text.replace(text.find("320"), 3, "640");
  Config::loadFromString(text);
  EXPECT_EQ(engine_test::FakeApplicationMain::reloads, 0);
  EXPECT_EQ(Config::stageWidth, 640);
}

}  // namespace
