// Saved gamepad maps in a temporary local store, written by one process and
// read by a fresh one.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/Config.h"
#include "engine/TraceCapture.h"
#include "input/Control.h"
#include "input/Input.h"
#include "platform/store/SharedObject.h"
#include "platform/sys/PlatformError.h"
#include "utils/ChildProcess.h"

namespace {

namespace fs = std::filesystem;
using com::tessary::Control;
using com::tessary::Input;

// Checks that gamepad bindings and stick sensitivity survive a save and a load through the
// SharedObject store, and what a load makes of absent, damaged or hand-edited data. Every test
// gets its own temporary directory. Input, Config and the store's cache are static state, so
// freshRun rebuilds them, and the round trip uses two child processes so that only the file links
// the saving run to the loading one.
class SavedMaps : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the X characters in place, which is why the pattern is a mutable string
    // that is copied to dir only on success.
    std::string pattern = (fs::temp_directory_path() / "dd-input-store-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir = pattern;
    platform::store::SharedObject::setDirectory(dir);
    platform::store::SharedObject::clearCache();
    freshRun();
  }
  void TearDown() override {
    Input::resetStatics();
    platform::store::SharedObject::clearCache();
    platform::store::SharedObject::setDirectory("");
    com::tessary::Config::keys = nullptr;
    // With an error code passed in, a failed removal is ignored and does not throw out of the
    // teardown.
    std::error_code ignored;
    fs::remove_all(dir, ignored);
  }
  // A new run's input: the configured controls and nothing else.
  static void freshRun() {
    platform::store::SharedObject::clearCache();
    Input::resetStatics();
    // These three controls are the only names a saved map can bind to in these tests.
    com::tessary::Config::loadFromString(R"({"keys": {"left": ["LEFT"], "right": ["RIGHT"], "jump": ["UP"]}})", false);
    Input::loadInputConfig();
  }
  // The control an identifier is bound to, with its own list agreeing.
  static std::string boundTo(const std::string& id) {
    // A binding is kept twice, in the map from identifier to control and in the control's own
    // list. An unbound identifier gives empty text; a disagreement gives a name that matches no
    // expected value.
    auto* c = Input::_joyControlMap->get(id).as<Control>();
    if (!c) return "";
    for (const core::Dynamic& b : c->buttons->items())
      if (b.toString() == id) return c->name;
    return c->name + " (not in its list)";
  }
  void writeStore(const std::string& name, const std::string& text) const {
    // The stream is a temporary, so the file is closed and complete by the end of the statement.
    std::ofstream(fs::path(dir) / (name + ".json")) << text;
  }
  std::string readStore(const std::string& name) const {
    std::ifstream in(fs::path(dir) / (name + ".json"));
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  std::string dir;
};

TEST_F(SavedMaps, AMapSavedByOneRunIsLoadedByTheNext) {
  const int saved = utils_test::runInChild([] {
    Input::mapJoystickButton("0, 3", "jump");
    Input::mapJoystickButton("0, +axis 1", "right");
    Input::mapJoystickButton("1, left hat", "left");
    Input::setJoySensitivity(0.3);
    Input::saveJoystickConfig("p1");
    return 0;
  });
  ASSERT_EQ(saved, 0);
  // The name given to the save is prefixed: "p1" is stored in _jc-p1.json.
  const std::string text = readStore("_jc-p1");
  EXPECT_NE(text.find("\"_joyControlMap\""), std::string::npos) << text;
  EXPECT_NE(text.find("\"_joySensitivity\""), std::string::npos) << text;
  const int loaded = utils_test::runInChild([] {
    freshRun();
    Input::loadJoystickConfig("p1");
    // Each check returns its own number, so the parent's failure message tells which one went
    // wrong.
    if (boundTo("0, 3") != "jump" || boundTo("0, +axis 1") != "right" || boundTo("1, left hat") != "left") return 1;
    if (Input::_joyControlMap->size() != 3) return 2;
    if (Input::_joySensitivity != 0.3) return 3;
    // Loading binds without pressing anything.
    if (!Input::_controlsToReset->empty()) return 4;
    return 0;
  });
  EXPECT_EQ(loaded, 0);
}

TEST_F(SavedMaps, AnUnsavedOrCorruptMapLoadsAsNothing) {
  Input::mapJoystickButton("0, 3", "jump");
  Input::setJoySensitivity(0.5);
  // Loading a name that was never saved still replaces the current state: the binding disappears
  // and the sensitivity goes from 0.5 to the default 0.12.
  Input::loadJoystickConfig("never");
  EXPECT_EQ(Input::_joyControlMap->size(), 0u);
  EXPECT_TRUE(Input::_controlMap->get("jump").as<Control>()->buttons->empty());
  EXPECT_EQ(Input::_joySensitivity, 0.12);
  writeStore("_jc-broken", "{ this is not a store");
  // Moved off the default again, so that the 0.12 below can only come from the second load.
  Input::setJoySensitivity(0.5);
  Input::loadJoystickConfig("broken");
  EXPECT_EQ(Input::_joyControlMap->size(), 0u);
  EXPECT_EQ(Input::_joySensitivity, 0.12);
}

TEST_F(SavedMaps, AHandEditedMapLoadsWhatItCan) {
  // Four entries, two usable: 5 is not a control's name and "nope" names no configured control.
  // Both are skipped without spoiling the others.
  writeStore("_jc-edited", R"({"format": 1, "data": {
    "_joyControlMap": {"0, 1": "jump", "0, 2": 5, "0, 4": "nope", "0, +axis 0": "right"},
    "_joySensitivity": 0.25}})");
  Input::loadJoystickConfig("edited");
  EXPECT_EQ(boundTo("0, 1"), "jump");
  EXPECT_EQ(boundTo("0, +axis 0"), "right");
  EXPECT_EQ(Input::_joyControlMap->size(), 2u);
  EXPECT_EQ(Input::_joySensitivity, 0.25);
  writeStore("_jc-odd", R"({"format": 1, "data": {"_joyControlMap": "all of them", "_joySensitivity": "high"}})");
  Input::loadJoystickConfig("odd");
  EXPECT_EQ(Input::_joyControlMap->size(), 0u);
  // A sensitivity of the wrong type reads as 0, whereas an absent one gives the default 0.12.
  EXPECT_EQ(Input::_joySensitivity, 0);
}

TEST_F(SavedMaps, ARefusedNameOrAFailedWriteIsReported) {
  Input::mapJoystickButton("0, 3", "jump");
  try {
    Input::saveJoystickConfig("my pad");
    ADD_FAILURE() << "a name with a blank was accepted";
  } catch (const platform::sys::PlatformError& e) {
    EXPECT_STREQ(e.what(), "Error #2134: Cannot create SharedObject.");
  }
  // A store directory that is a file cannot be written.
  const std::string blocked = dir + "/blocked";
  std::ofstream(blocked) << "a file";
  // The cache is cleared after the switch so that the save works against the blocked path.
  platform::store::SharedObject::setDirectory(blocked);
  platform::store::SharedObject::clearCache();
  engine_test::TraceCapture traces;
  Input::saveJoystickConfig("p2");
  ASSERT_EQ(traces.lines.size(), 1u);
  // rfind from position 0 is a prefix test; the rest of the message is left open. A failed write
  // is traced, not thrown, and the bindings stay.
  EXPECT_EQ(traces.lines[0].rfind("Error: Failed to flush save file: ", 0), 0u) << traces.lines[0];
  EXPECT_EQ(boundTo("0, 3"), "jump");
}

}  // namespace
