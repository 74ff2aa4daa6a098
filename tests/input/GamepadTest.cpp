// Gamepads through SDL's virtual joysticks, with the shipped controls and the
// engine's frame loop; the exact dead-zone values by direct handler calls.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <string>
#include <vector>

#include "InputFixture.h"
#include "engine/Config.h"
#include "engine/TraceCapture.h"
#include "input/Control.h"
#include "input/Input.h"
#include "platform/app/Joystick.h"

namespace input_test {
namespace {

using com::tessary::Input;

// One virtual pad: 2 axes, 4 buttons, 1 hat.
class VirtualPad {
 public:
  // SDL returns a negative index when it cannot attach the pad. js_ then stays null and ok() is
  // false, which the tests assert before they touch an axis, button or hat.
  VirtualPad() {
    index_ = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 2, 4, 1);
    if (index_ >= 0) js_ = SDL_JoystickOpen(index_);
    application().step(10);  // the platform opens and announces it
  }
  ~VirtualPad() { unplug(); }
  bool ok() const { return js_ != nullptr; }
  void axis(int a, Sint16 raw) { SDL_JoystickSetVirtualAxis(js_, a, raw); }
  void button(int b, bool down) { SDL_JoystickSetVirtualButton(js_, b, down ? SDL_PRESSED : SDL_RELEASED); }
  void hat(Uint8 value) { SDL_JoystickSetVirtualHat(js_, 0, value); }
  // Closes this object's own handle before detaching, then steps so that the platform handles the
  // removal. The step can run listeners, so whatever they capture must still exist. Clearing js_
  // makes a second call return early, so the destructor does nothing after an explicit unplug.
  void unplug() {
    if (!js_) return;
    SDL_JoystickClose(js_);
    js_ = nullptr;
    SDL_JoystickDetachVirtual(index_);
    application().step(10);
  }
  // The platform's device, the last one opened.
  static platform::app::Joystick* device() {
    // Takes the entry with the highest key, or null when no device is open. The pointer is
    // borrowed: a caller that needs the device past its removal must hold a Ref.
    const auto& d = platform::app::Joystick::devices();
    return d.empty() ? nullptr : d.rbegin()->second.get();
  }

 private:
  int index_ = -1;
  SDL_Joystick* js_ = nullptr;
};

class Gamepad : public EngineRun {
 protected:
  void SetUp() override {}  // each test plugs its pad in first, then starts
  // Runs after the pad is plugged in, so the engine starts with the device already there. The
  // recorders go onto the engine that start() has just built, and after stop() a new begin() is
  // needed to hear anything. An entry reads like "pressed 0, 3": what happened, then the input's
  // identifier.
  void begin() {
    start(kShippedConfig);
    auto record = [this](const char* what) {
      return core::Dynamic(listener([this, what](core::Args a) { heard.push_back(std::string(what) + " " + a[0].toString()); }));
    };
    engine->whenAnyGamepadPressedListeners->push(record("pressed"));
    engine->whenAnyGamepadReleasedListeners->push(record("released"));
  }
  size_t traced(const std::string& line) const { return std::count(traces.lines.begin(), traces.lines.end(), line); }

  // A member of the fixture, so it is already capturing when begin() connects the pad. lines and
  // positions run in parallel: the index of a line also finds its position.
  engine_test::TraceCapture traces;
  std::vector<std::string> heard;
};

TEST_F(Gamepad, APadPresentAtStartIsFollowedThroughTheDeadZone) {
  VirtualPad pad;
  ASSERT_TRUE(pad.ok()) << SDL_GetError();
  begin();
  const std::string name = VirtualPad::device()->name();
  EXPECT_EQ(traced("Connected Joystick: " + name), 1u);
  auto at = std::find(traces.lines.begin(), traces.lines.end(), "Connected Joystick: " + name);
  EXPECT_EQ(traces.positions[at - traces.lines.begin()].className, "com.tessary.Input");
  EXPECT_EQ(traces.positions[at - traces.lines.begin()].method, "onJoystickConnected");
  Input::mapJoystickButton("0, +axis 1", "right");
  Input::mapJoystickButton("0, -axis 1", "left");
  // The dead zone is 0.12 of full travel: 0.12 * 32767 = 3932.04. So 3932 still counts as rest and
  // 3933 is the first raw value that presses.
  pad.axis(1, 3932);
  frame(10);
  EXPECT_FALSE(Input::check("right"));
  pad.axis(1, 3933);
  frame(10);
  EXPECT_TRUE(Input::check("right"));
  // The pressure is the plain share of full travel. It is not rescaled to begin at 0 where the
  // dead zone ends.
  EXPECT_EQ(Input::getButtonPressure("right"), 3933 / 32767.0);
  heard.clear();
  pad.axis(1, 26214);
  frame(10);
  EXPECT_EQ(Input::getButtonPressure("right"), 26214 / 32767.0);
  // The stick crosses from one side to the other within one frame, without a reading at rest. The
  // old direction must still be released, and before the new one is pressed.
  pad.axis(1, -26214);
  frame(10);
  EXPECT_FALSE(Input::check("right"));
  EXPECT_TRUE(Input::check("left"));
  EXPECT_EQ(heard, (std::vector<std::string>{"released 0, +axis 1", "pressed 0, -axis 1"}));
  frame(10);
  EXPECT_EQ(traced("Connected Joystick: " + name), 1u);  // announced once
}

TEST_F(Gamepad, TheDeadZoneBoundsBelongToIt) {
  VirtualPad pad;
  ASSERT_TRUE(pad.ok()) << SDL_GetError();
  begin();
  platform::app::Joystick* device = VirtualPad::device();
  Input::mapJoystickButton("0, +axis 0", "right");
  const struct {
    double value;
    const char* state;
  } steps[] = {{0.12, "up 0"}, {-0.12, "up 0"}, {0.1201, "down 0.1201"}, {0.5, "down 0.5"}, {0.05, "up 0"}};
  // Exactly 0.12 on either side reads as up with pressure 0, and 0.1201 is already down. Moving on
  // to 0.5 changes the pressure without a second press, so the five steps leave one press and one
  // release in heard.
  for (const auto& s : steps) {
    Input::onJoyAxisMove(device, 0, s.value);
    EXPECT_EQ(std::string(Input::check("right") ? "down " : "up ") + core::Dynamic(Input::getButtonPressure("right")).toString(),
              s.state)
        << s.value;
  }
  EXPECT_EQ(heard, (std::vector<std::string>{"pressed 0, +axis 0", "released 0, +axis 0"}));
  // Events for a device that never connected, or an index out of range, are ignored.
  Input::_joyAxisState->remove(0);
  // With the state of device 0 removed, even a value far outside the dead zone must go unheard.
  Input::onJoyAxisMove(device, 0, 0.9);
  Input::_joyAxisState = core::make<core::IntMap>();
  // Connecting again by hand gives the device its state back, so the calls below are refused for
  // their index and not for an unknown device. heard keeps the two entries from the steps above.
  Input::onJoystickConnected(device);
  Input::onJoyAxisMove(device, 300, 0.9);
  Input::onJoyButtonDown(device, -1);
  Input::onJoyButtonDown(device, 256);
  EXPECT_EQ(heard.size(), 2u);
}

TEST_F(Gamepad, TheHatChangesOnlyTheInputsThatMoved) {
  VirtualPad pad;
  ASSERT_TRUE(pad.ok()) << SDL_GetError();
  begin();
  pad.hat(SDL_HAT_UP | SDL_HAT_LEFT);
  frame(10);
  // LEFT is set in both hat values, so it causes no event here. Only the vertical part changes,
  // and its release comes before its press.
  pad.hat(SDL_HAT_DOWN | SDL_HAT_LEFT);
  frame(10);
  EXPECT_EQ(heard, (std::vector<std::string>{"pressed 0, left hat", "pressed 0, up hat", "released 0, up hat",
                                             "pressed 0, down hat"}));
  // Left wins over right when a hat reports both.
  heard.clear();
  // The hat was at down and left. With left and right both set, left stays held and right is not
  // pressed, so the loss of down is the one change to hear.
  Input::onJoyHatMove(VirtualPad::device(), 0, 2 | 8);
  EXPECT_EQ(heard, std::vector<std::string>{"released 0, down hat"});
}

TEST_F(Gamepad, BindingAHeldButtonPressesAtOnceAndEveryDownPressesAgain) {
  VirtualPad pad;
  ASSERT_TRUE(pad.ok()) << SDL_GetError();
  begin();
  pad.button(3, true);
  frame(10);
  EXPECT_EQ(heard, std::vector<std::string>{"pressed 0, 3"});
  // No button event follows the binding: the control must take over the state the button already
  // has, with the full pressure of 1.
  Input::mapJoystickButton("0, 3", "jump");
  EXPECT_TRUE(Input::check("jump"));
  EXPECT_EQ(Input::getButtonPressure("jump"), 1.0);
  // A second down without an up between them is reported as another press, which makes two
  // entries.
  Input::onJoyButtonDown(VirtualPad::device(), 3);
  EXPECT_EQ(heard.size(), 2u);
  // A button beyond the array grows it; those between read as not held.
  Input::onJoyButtonDown(VirtualPad::device(), 9);
  // Index 9 needs ten entries. Button 3 is still held from the pad, 9 was just pressed, and the
  // indexes between them are filled with false.
  EXPECT_EQ(Input::_joyButtonState->get(0).as<core::Array>()->toString(), "[false,false,false,true,false,false,false,false,false,true]");
}

TEST_F(Gamepad, AfterAReloadEachEventReachesInputOnce) {
  VirtualPad pad;
  ASSERT_TRUE(pad.ok()) << SDL_GetError();
  begin();
  const std::string connected = "Connected Joystick: " + VirtualPad::device()->name();
  // The pad stays plugged in while the engine is torn down and built again, so the second start
  // has to connect the same device anew, hence two trace lines. A handler left over from the first
  // run would show up as a second "pressed 0, 1".
  stop();
  begin();
  EXPECT_EQ(traced(connected), 2u);
  pad.button(1, true);
  frame(10);
  EXPECT_EQ(heard, std::vector<std::string>{"pressed 0, 1"});
}

TEST_F(Gamepad, UnpluggingReleasesWhatThePadHeld) {
  // Declared before the pad: unplugging it at the end still steps the listener below.
  int jumpReleases = 0;
  // Held by pointer so that the test can replace it. By then the old object is already unplugged,
  // so destroying it during the assignment does not step the application again.
  auto pad = std::make_unique<VirtualPad>();
  ASSERT_TRUE(pad->ok()) << SDL_GetError();
  begin();
  const std::string name = VirtualPad::device()->name();
  Input::mapJoystickButton("0, 3", "jump");
  // a[1] is the released flag, so the sum counts the calls that report a release and passes over
  // the press.
  engine->whenKeyPressedListeners->set("jump", core::Dynamic(listOf([&](core::Args a) { jumpReleases += a[1].toBool(); })));
  // The engine polls the per-control lists only while this flag is set; filling the list is not
  // enough.
  engine->hasKeyPressedListeners = true;
  pad->button(3, true);
  frame(10);
  EXPECT_TRUE(Input::check("jump"));
  heard.clear();
  pad->unplug();
  // unplug() has already run one frame. This second one shows that the release is not reported
  // again.
  frame(10);
  EXPECT_EQ(traced("Disconnected Joystick: " + name), 1u);
  EXPECT_FALSE(Input::check("jump"));
  EXPECT_EQ(jumpReleases, 1);
  EXPECT_EQ(std::count(heard.begin(), heard.end(), "released 0, 3"), 1);
  // The binding stays: the pad works again when it comes back.
  pad = std::make_unique<VirtualPad>();
  ASSERT_TRUE(pad->ok()) << SDL_GetError();
  // Both pads carry the same name, so the count covers the two connections. The new pad also gets
  // device number 0 again, which is why the binding "0, 3" fits it.
  EXPECT_EQ(traced("Connected Joystick: " + name), 2u);
  pad->button(3, true);
  frame(10);
  EXPECT_TRUE(Input::check("jump"));
}

TEST_F(Gamepad, ADisconnectRaisedDirectlyReleasesToo) {
  VirtualPad pad;
  ASSERT_TRUE(pad.ok()) << SDL_GetError();
  begin();
  Input::mapJoystickButton("0, 3", "jump");
  Input::mapJoystickButton("0, +axis 0", "right");
  pad.button(3, true);
  pad.axis(0, 20000);
  pad.hat(SDL_HAT_UP);
  frame(10);
  ASSERT_TRUE(Input::check("jump") && Input::check("right"));
  heard.clear();
  // The Ref keeps the device alive while its own signal runs, whatever the handlers let go of.
  core::Ref<platform::app::Joystick> device(VirtualPad::device());
  device->onDisconnect.dispatch();
  EXPECT_FALSE(Input::check("jump"));
  EXPECT_FALSE(Input::check("right"));
  // The releases come in a fixed order: buttons, axes, then the hat. The hat is reported although
  // no control is bound to it.
  EXPECT_EQ(heard, (std::vector<std::string>{"released 0, 3", "released 0, +axis 0", "released 0, up hat"}));
  EXPECT_EQ(Input::_joyAxisPressure->get(0).toString(), "[0,0]");
  // Its handlers are gone: later events of that device do not reach Input.
  pad.button(2, true);
  frame(10);
  EXPECT_EQ(heard.size(), 3u);
}

TEST_F(Gamepad, ClearingOrLoadingMapsReleasesWhatOnlyThePadHeld) {
  VirtualPad pad;
  ASSERT_TRUE(pad.ok()) << SDL_GetError();
  begin();
  platform::app::Joystick* device = VirtualPad::device();
  // Four passes: each way of dropping the bindings, without and with the RIGHT key held. The
  // control must stay down exactly when the key still holds it.
  for (bool viaLoad : {false, true}) {
    for (bool keyHeld : {false, true}) {
      Input::mapJoystickButton("0, +axis 1", "right");
      Input::onJoyAxisMove(device, 1, 0.7);
      if (keyHeld) injectThenStep({keyEvent(true, SDLK_RIGHT)});
      ASSERT_TRUE(Input::check("right"));
      // Nothing was saved under this name, so loading it must end like clearing: no bindings and
      // the default sensitivity of 0.12.
      viaLoad ? Input::loadJoystickConfig("never-saved") : Input::clearJoystickConfig();
      EXPECT_EQ(Input::check("right"), keyHeld) << viaLoad << keyHeld;
      EXPECT_TRUE(Input::_joyControlMap->size() == 0);
      EXPECT_EQ(Input::_joySensitivity, 0.12);
      // Brings the axis and the key back to rest, so that the next pass starts with "right" up.
      Input::onJoyAxisMove(device, 1, 0);
      injectThenStep({keyEvent(false, SDLK_RIGHT)});
    }
  }
}

TEST_F(Gamepad, ReReadingTheConfigurationKeepsThePadBindings) {
  VirtualPad pad;
  ASSERT_TRUE(pad.ok()) << SDL_GetError();
  begin();
  Input::mapJoystickButton("0, 3", "jump");
  // The configuration as shipped but for its controls.
  auto withKeys = [](const std::string& keys) {
    std::string text = kShippedConfig;
    // Replaces the text from "keys" up to the first closing brace after it. That is the end of the
    // controls because their object has no braces nested in it.
    const size_t from = text.find("\"keys\"");
    const size_t to = text.find('}', from);
    return text.replace(from, to + 1 - from, "\"keys\": " + keys);
  };
  // Leaves out "left" and "jump", so that each text below can choose their keys and where they
  // stand in the order.
  const std::string others = R"("shot": ["DOWN", "S", "X", "J"], "right": ["RIGHT", "D"], "mute": ["M"], "start": ["SPACE"])";
  com::tessary::Config::loadFromString(withKeys("{" + others + R"(, "left": ["LEFT", "A"], "jump": ["W"]})"));
  EXPECT_EQ(Input::getKeys("jump")->toString(), "[87]");  // the configuration's reaction re-read it
  pad.button(3, true);
  frame(10);
  EXPECT_TRUE(Input::check("jump"));
  // The pad lets go of "jump" in the same step in which UP goes down. UP was dropped from the
  // control, so nothing holds "jump" any longer, and code 38 has left the key map.
  pad.button(3, false);
  injectThenStep({keyEvent(true, SDLK_UP)});
  EXPECT_FALSE(Input::check("jump"));
  EXPECT_FALSE(Input::_keyControlMap->exists(38));
  injectThenStep({keyEvent(false, SDLK_UP)});
  // "left" now lists UP before "jump" is read: UP drives "left", the pad "jump".
  com::tessary::Config::loadFromString(withKeys(R"({"left": ["UP"], "jump": ["W"], )" + others + "}"));
  injectThenStep({keyEvent(true, SDLK_UP)});
  EXPECT_TRUE(Input::check("left"));
  EXPECT_FALSE(Input::check("jump"));
  // The pad binding has now outlived two readings of the configuration, and W, code 87, still
  // leads to "jump" beside it.
  pad.button(3, true);
  frame(10);
  EXPECT_TRUE(Input::check("jump"));
  EXPECT_TRUE(Input::_keyControlMap->get(87).as<com::tessary::Control>()->name == "jump");
}

}  // namespace
}  // namespace input_test
