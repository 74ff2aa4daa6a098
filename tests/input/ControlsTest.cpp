// Binding keys and gamepad inputs to controls, recomputing a control from
// what holds it, the queries and simulated presses, and the configured
// controls.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/Class.h"
#include "core/Reflect.h"
#include "engine/Config.h"
#include "InputFixture.h"
#include "input/Control.h"
#include "input/Input.h"
#include "input/JoystickButton.h"
#include "platform/events/KeyboardEvent.h"

namespace {

using com::tessary::Control;
using com::tessary::Input;

// Drives Input's static state through key events and seeded gamepad tables, then checks the
// resulting controls, binding maps and queries. Because that state is shared by the whole process,
// it is reset before and after each test, and again for each row of the case table. Most checks go
// through state(), which turns a control into a short string. Presses and releases leave flags
// that last until Input::update, so where a case calls update decides which flags it can still
// see.
class Controls : public ::testing::Test {
 protected:
  void SetUp() override { Input::resetStatics(); }
  void TearDown() override {
    Input::resetStatics();
    // Resetting Input is paired with clearing the configured keys, so the bindings loaded by one
    // test cannot reach the next.
    com::tessary::Config::keys = nullptr;
  }

  static void key(bool down, int code) {
    platform::events::KeyboardEvent e(down ? "keyDown" : "keyUp");
    e.keyCode = code;
    down ? Input::onKeyDown(e) : Input::onKeyUp(e);
  }
  // Makes device 0 known with button 0 held and axis 0 at 0.4 on its
  // positive side, as its events would.
  static void padHolding() {
    // Writes the tables directly, so no control changes here. A later binding to device 0 finds
    // the input already held, which is how binding "0, +axis 0" gives a pressure of 0.4 without
    // any event.
    Input::_joyButtonState->set(0, core::Dynamic(core::make<core::Array>(std::vector<core::Dynamic>{true})));
    // The side and the reading are kept apart: 1 here marks the positive side, while the pressure
    // table holds 0.4.
    Input::_joyAxisState->set(0, core::Dynamic(core::make<core::Array>(std::vector<core::Dynamic>{1})));
    Input::_joyAxisPressure->set(0, core::Dynamic(core::make<core::Array>(std::vector<core::Dynamic>{0.4})));
    Input::_joyHatState->set(0, core::Dynamic(core::make<core::Array>(std::vector<core::Dynamic>{0, 0})));
  }
  static core::Ref<core::Array> codes(std::vector<int> c) {
    auto a = core::make<core::Array>();
    for (int v : c) a->push(core::Dynamic(v));
    return a;
  }
  // "D", "P", "R" for down, pressed and released, then the pressure.
  static std::string state(const std::string& name) {
    // A name without a control gives a null pointer here, so it is reported as text instead of
    // being dereferenced.
    auto* c = Input::_controlMap->get(name).as<Control>();
    if (!c) return "undefined";
    // A control that went down in this step with an axis at 0.4 reads "DP- 0.4"; after update it
    // reads "D-- 0.4".
    return std::string(c->down ? "D" : "-") + (c->pressed ? "P" : "-") + (c->released ? "R" : "-") + " " +
           core::Dynamic(c->pressure).toString();
  }
};

// Releasing a key and unbinding one follow different rules. With 65 and 66 both held, letting go
// of 66 takes "a" up although 65 is still down. Unbinding or moving a held key instead looks at
// what else holds the control, and leaves it down if another key or gamepad input does.
TEST_F(Controls, MappingCases) {
  const struct {
    const char* what;
    std::function<void()> act;
    const char* a;
    const char* b;
  } cases[] = {
      {"a second key of a held control only sets the pressure", [] { key(true, 65), key(true, 66); }, "DP- 1", "--- 0"},
      {"releasing either key releases the control",
       [] { key(true, 65), key(true, 66), key(false, 66); }, "-PR 0", "--- 0"},
      {"releasing the other one afterwards changes nothing",
       [] { key(true, 65), key(true, 66), key(false, 66), Input::update(), key(false, 65); }, "--- 0", "--- 0"},
      {"define on a held control releases it, and a held new key presses it again",
       [] {
         // 68 belongs to no control when it goes down, yet it is remembered as held. The define
         // then releases "a", since 65 is dropped, and presses it again through 68. Both happen
         // after the update, so all three flags show.
         key(true, 65), key(true, 68), Input::update();
         Input::define("a", codes({68}));
       },
       "DPR 1", "--- 0"},
      {"mapKey of a held key moves it: the first control is released, the second pressed",
       [] { key(true, 65), Input::update(), Input::mapKey(65, "b"); }, "--R 0", "DP- 1"},
      {"mapKey leaves the first control down while another key holds it",
       [] { key(true, 65), key(true, 66), Input::update(), Input::mapKey(65, "b"); }, "D-- 1", "DP- 1"},
      {"unmapKey of a held key releases its control", [] { key(true, 65), Input::update(), Input::unmapKey(65); },
       "--R 0", "--- 0"},
      {"unmapKey leaves it down while a gamepad input holds it",
       [] {
         // The held button has already pressed "a" when it is bound, so key 65 adds a second
         // holder. Removing that key leaves the button, and no release is flagged.
         padHolding(), Input::mapJoystickButton("0, 0", "a"), key(true, 65), Input::update();
         Input::unmapKey(65);
       },
       "D-- 1", "--- 0"},
      {"unmapKeyboardFromControl keeps what the axis holds, with its pressure",
       [] {
         // Key 65 gives a pressure of 1. Once the keyboard is unbound the pressure is taken again
         // from the axis, so it falls to 0.4 while the control stays down.
         padHolding(), key(true, 65), Input::update(), Input::mapJoystickButton("0, +axis 0", "a");
         Input::unmapKeyboardFromControl("a");
       },
       "D-- 0.4", "--- 0"},
      {"unmapControl releases a control whatever holds it",
       [] { padHolding(), Input::mapJoystickButton("0, 0", "a"), Input::update(), Input::unmapControl("a"); },
       "--R 0", "--- 0"},
      {"binding a held axis presses with its reading", [] { padHolding(), Input::mapJoystickButton("0, +axis 0", "b"); },
       "--- 0", "DP- 0.4"},
      {"binding an input of another control takes it from that control",
       [] { padHolding(), Input::mapJoystickButton("0, 0", "a"), Input::mapJoystickButton("0, 0", "b"); }, "-PR 0",
       "DP- 1"},
      {"a simulated press of a held control only sets the pressure",
       [] { padHolding(), Input::mapJoystickButton("0, +axis 0", "a"), Input::update(), Input::simulateKeyPress("a"); },
       "D-- 1", "--- 0"},
      {"a simulated release of a control that is up does nothing", [] { Input::simulateKeyRelease("a"); }, "--- 0",
       "--- 0"},
      {"a simulated press lasts until a real key of the control is released",
       [] { Input::simulateKeyPress("a"), key(true, 66), key(false, 66); }, "-PR 0", "--- 0"},
  };
  for (const auto& c : cases) {
    // SetUp runs once for the whole table, so every row needs its own reset to keep held keys and
    // flags from leaking into the next.
    Input::resetStatics();
    Input::define("a", codes({65, 66}));
    Input::define("b", codes({67}));
    c.act();
    // The row's description is printed on failure, and the remaining rows still run.
    EXPECT_EQ(state("a"), c.a) << c.what;
    EXPECT_EQ(state("b"), c.b) << c.what;
  }
}

TEST_F(Controls, BindingsStayConsistentBothWays) {
  Input::define("a", codes({65, 66}));
  Input::define("b", codes({67}));
  // Moving a key edits both lists and the key map: 66 leaves "a" and is appended after 67 in "b".
  Input::mapKey(66, "b");
  EXPECT_EQ(Input::getKeys("a")->toString(), "[65]");
  EXPECT_EQ(Input::getKeys("b")->toString(), "[67,66]");
  EXPECT_EQ(Input::_keyControlMap->get(66).as<Control>()->name, "b");
  Input::mapJoystickButton("0, 3", "a");
  Input::mapJoystickButton("0, 3", "b");
  // Binding "0, 3" to "b" must also remove it from the button list of "a", or the list and the map
  // would disagree about its owner.
  EXPECT_TRUE(Input::_controlMap->get("a").as<Control>()->buttons->empty());
  EXPECT_EQ(Input::_joyControlMap->get("0, 3").as<Control>()->name, "b");
  // define drops every key and gamepad binding of the existing control.
  Input::define("b", codes({68}));
  EXPECT_EQ(Input::getKeys("b")->toString(), "[68]");
  EXPECT_FALSE(Input::_keyControlMap->exists(66));
  EXPECT_FALSE(Input::_keyControlMap->exists(67));
  EXPECT_FALSE(Input::_joyControlMap->exists("0, 3"));
  // getKeys is the control's own list.
  EXPECT_EQ(Input::getKeys("b").get(), Input::_controlMap->get("b").as<Control>()->keys.get());
  Input::unmapJoystickButton("0, 9");  // never bound: nothing
  Input::unmapKey(99);
  // What remains is 65 for "a" and 68 for "b"; the unbinding of unknown inputs just above added
  // and removed nothing.
  EXPECT_EQ(Input::_keyControlMap->size(), 2u);
}

TEST_F(Controls, UndefinedNamesAnswerNeutrallyAndChangeNothing) {
  Input::define("a", codes({65}));
  EXPECT_FALSE(Input::check("nope"));
  EXPECT_FALSE(Input::pressed("nope"));
  EXPECT_FALSE(Input::released("nope"));
  EXPECT_EQ(Input::getButtonPressure("nope"), 0);
  // The result is an empty reference, not an empty array, so callers must test it before use.
  EXPECT_FALSE(Input::getKeys("nope"));
  Input::simulateKeyPress("nope");
  Input::simulateKeyRelease("nope");
  // The target has to be looked up before the key is taken from its present control, otherwise 65
  // would end up bound to nothing.
  Input::mapKey(65, "nope");
  Input::mapJoystickButton("0, 1", "nope");
  Input::unmapControl("nope");
  Input::unmapKeyboardFromControl("nope");
  Input::unmapJoystickFromControl("nope");
  EXPECT_EQ(Input::_keyControlMap->get(65).as<Control>()->name, "a");
  // Mapping to or simulating an unknown name must not create a control, so "a" is still the only
  // entry.
  EXPECT_EQ(Input::_controlMap->size(), 1u);
  EXPECT_EQ(Input::_joyControlMap->size(), 0u);
  EXPECT_TRUE(Input::_controlsToReset->empty());
}

TEST_F(Controls, UpdateClearsOnlyTheStepFlags) {
  Input::define("a", codes({65}));
  Input::define("b", codes({66}));
  key(true, 65);
  key(true, 66);
  key(false, 66);
  Input::mouseWheel = true;
  // Entries are queued per change, not per control: one press of "a", then a press and a release
  // of "b", make three.
  EXPECT_EQ(Input::_controlsToReset->size(), 3u);
  Input::update();
  EXPECT_TRUE(Input::_controlsToReset->empty());
  EXPECT_EQ(state("a"), "D-- 1");
  EXPECT_EQ(state("b"), "--- 0");
  EXPECT_TRUE(Input::mouseWheel);
  // The held-key table outlives the step, because later rebinding relies on it to tell whether a
  // key is still down.
  EXPECT_TRUE(Input::_key->get(65).toBool());
}

TEST_F(Controls, TheConfigurationBuildsControlsInDocumentOrder) {
  com::tessary::Config::loadFromString(R"({"keys": {"jump": ["UP", "W", "Space"], "left": ["LEFT", "W"]}})", false);
  Input::loadInputConfig();
  // The unresolved name keeps its place in the list as 0 and does not stop the other keys from
  // being bound.
  EXPECT_EQ(Input::getKeys("jump")->toString(), "[38,87,0]");  // a name the table lacks binds 0
  EXPECT_EQ(Input::getKeys("left")->toString(), "[37,87]");
  // Of two controls listing one key, the later gets it; both keep it listed.
  EXPECT_EQ(Input::_keyControlMap->get(87).as<Control>()->name, "left");
  // A key event reaches one control through the key map, so W presses "left" even though "jump"
  // still lists 87.
  key(true, 87);
  EXPECT_TRUE(Input::check("left"));
  EXPECT_FALSE(Input::check("jump"));
  // Dropping "jump"'s keys leaves "left"'s binding of W in place.
  Input::unmapControl("jump");
  EXPECT_EQ(Input::_keyControlMap->get(87).as<Control>()->name, "left");
}

TEST_F(Controls, ReachableByName) {
  const core::Class* cls = core::Class::forName("com.tessary.Input");
  // Stops the test here on failure, since cls is dereferenced further down.
  ASSERT_NE(cls, nullptr);
  input_test::callByName("com.tessary.Input", "define", {core::Dynamic("a"), core::Dynamic(codes({65}))});
  // Called by name, onKeyDown accepts a bare key code, where the direct calls in this file pass a
  // KeyboardEvent.
  input_test::callByName("com.tessary.Input", "onKeyDown", {core::Dynamic(65)});
  EXPECT_TRUE(input_test::callByName("com.tessary.Input", "check", {core::Dynamic("a")}).toBool());
  EXPECT_EQ(input_test::callByName("com.tessary.Input", "getButtonPressure", {core::Dynamic("a")}).toFloat(), 1.0);
  // Reads the control map through reflection, so the control found here is the one that define and
  // onKeyDown changed by name.
  auto* control = core::getStatic(*cls, "_controlMap").as<core::StringMap>()->get("a").as<Control>();
  ASSERT_NE(control, nullptr);
  EXPECT_TRUE(core::getField(*control, "down").toBool());
  EXPECT_EQ(core::getField(*control, "keys").toString(), "[65]");
  // The single argument becomes the control's name, and a new control starts with a pressure of 0.
  core::Ref<core::Object> made = core::createInstance("com.tessary.Control", std::vector<core::Dynamic>{core::Dynamic("x")});
  ASSERT_TRUE(made);
  EXPECT_EQ(core::getField(*made, "name").toString(), "x");
  EXPECT_EQ(core::getField(*made, "pressure").toFloat(), 0);
  // Variables and methods are both found through findStatic; these two loops check only that the
  // names are registered and call nothing.
  for (const char* name : {"_joySensitivity", "_key", "_controlsToReset", "_joyControlMap", "_swipeDirection"})
    EXPECT_NE(cls->findStatic(name), nullptr) << name;
  for (const char* name : {"mapJoystickButton", "saveJoystickConfig", "onJoyAxisMove", "onSwipe", "update", "enable"})
    EXPECT_NE(cls->findStatic(name), nullptr) << name;
}

}  // namespace
