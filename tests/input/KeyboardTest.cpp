// The keyboard through injected SDL events, with the shipped controls and the
// engine's own frame loop.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "InputFixture.h"
#include "engine/TraceCapture.h"
#include "core/Reflect.h"
#include "core/ThrownString.h"
#include "input/Input.h"
#include "platform/events/KeyboardEvent.h"

namespace input_test {
namespace {

using com::tessary::Input;

class Keyboard : public EngineRun {
 protected:
  // Records what each logic step sees of a control.
  void watch(const std::string& control) {
    // Adds one entry per logic step, so the length of steps also shows how many steps ran.
    engine->whenUpdatedListeners->push(core::Dynamic(listener([this, control](core::Args) {
      steps.push_back(std::string(Input::check(control) ? "down" : "up") + (Input::pressed(control) ? " pressed" : "") +
                      (Input::released(control) ? " released" : ""));
    })));
  }
  std::vector<std::string> steps;
};

TEST_F(Keyboard, AHeldKeyIsPressedInTheFirstStepAndDownInEvery) {
  std::vector<int> anyKeyCodes;
  engine->whenAnyKeyPressedListeners->push(core::Dynamic(
      listener([&](core::Args a) { anyKeyCodes.push_back(core::getField(a[0], "keyCode").toInt()); })));
  watch("left");
  injectThenStep({keyEvent(true, SDLK_LEFT)});
  // The repeats reach the any-key listeners as further presses, which gives five codes. For the
  // control they are not new, so "pressed" appears in the first step alone.
  for (int i = 0; i < 4; ++i) injectThenStep({keyEvent(true, SDLK_LEFT, true)});  // the auto-repeats
  EXPECT_EQ(steps, (std::vector<std::string>{"down pressed", "down", "down", "down", "down"}));
  EXPECT_EQ(anyKeyCodes, (std::vector<int>{37, 37, 37, 37, 37}));
  EXPECT_EQ(Input::getButtonPressure("left"), 1.0);
}

// A control keeps one state for its keys and does not count how many are down. Letting go of A
// therefore releases "left" although LEFT is still held, and the later release of LEFT finds it up
// already and reports nothing.
TEST_F(Keyboard, ASecondKeyOfAControlOnlySetsItsPressureAndReleasingEitherReleasesIt) {
  watch("left");
  injectThenStep({keyEvent(true, SDLK_LEFT)});
  injectThenStep({keyEvent(true, SDLK_a)});
  injectThenStep({keyEvent(false, SDLK_a)});
  injectThenStep({keyEvent(false, SDLK_LEFT)});
  EXPECT_EQ(steps, (std::vector<std::string>{"down pressed", "down", "up released", "up"}));
}

TEST_F(Keyboard, AnyKeyListenersHearEveryKeyBoundOrNot) {
  std::vector<std::string> heard;
  auto record = [&](const char* what) {
    return core::Dynamic(listener([&heard, what](core::Args a) {
      heard.push_back(std::string(what) + " " + core::getField(a[0], "keyCode").toString() +
                      (core::getField(a[0], "shiftKey").toBool() ? " shift" : ""));
    }));
  };
  engine->whenAnyKeyPressedListeners->push(record("pressed"));
  engine->whenAnyKeyReleasedListeners->push(record("released"));
  // A key-up whose key-down the layer passed on before: a key pressed while
  // no engine listened.
  platform::events::KeyboardEvent up("keyUp");
  up.keyCode = 90;
  // Calls the handler directly, past the platform layer. Neither 90 nor 81 is bound in the shipped
  // controls: the any-key listeners hear them, but no control such as "shot" changes.
  Input::onKeyUp(up);
  injectThenStep({keyEvent(true, SDLK_q), keyEvent(false, SDLK_q)});
  EXPECT_EQ(heard, (std::vector<std::string>{"released 90", "pressed 81", "released 81"}));
  EXPECT_FALSE(Input::released("shot"));
}

TEST_F(Keyboard, KeyCodesAbove7000AreIgnoredEntirely) {
  int heard = 0;
  engine->whenAnyKeyPressedListeners->push(core::Dynamic(listener([&](core::Args) { ++heard; })));
  // Binds the control to the codes on both sides of the limit, so that the limit decides and not a
  // missing binding.
  Input::define("far", [] {
    auto a = core::make<core::Array>();
    a->push(core::Dynamic(7000));
    a->push(core::Dynamic(7001));
    return a;
  }());
  platform::events::KeyboardEvent e("keyDown");
  e.keyCode = 7001;
  Input::onKeyDown(e);
  EXPECT_EQ(heard, 0);
  EXPECT_FALSE(Input::check("far"));
  e.keyCode = -1;
  Input::onKeyDown(e);
  EXPECT_EQ(heard, 0);
  e.keyCode = 7000;
  Input::onKeyDown(e);
  EXPECT_EQ(heard, 1);
  EXPECT_TRUE(Input::check("far"));
  // One entry for each code from 0 to 7000. The refused codes must not make the array grow.
  EXPECT_EQ(Input::_key->size(), 7001u);
  // A key the layer does not name arrives as 8000 + its scancode.
  injectThenStep({keyEvent(true, SDLK_VOLUMEUP)});
  EXPECT_EQ(heard, 1);
  EXPECT_EQ(Input::_key->size(), 7001u);
}

TEST_F(Keyboard, ShiftDrivesTheInternalControl) {
  injectThenStep({keyEvent(true, SDLK_LSHIFT)});
  EXPECT_TRUE(Input::check("iSHIFT"));
  EXPECT_FALSE(Input::check("iCTRL"));
  // The left Shift and the right Ctrl are used on purpose: the internal controls do not tell the
  // sides apart. Both changes fall into one step.
  injectThenStep({keyEvent(false, SDLK_LSHIFT), keyEvent(true, SDLK_RCTRL)});
  EXPECT_FALSE(Input::check("iSHIFT"));
  EXPECT_TRUE(Input::check("iCTRL"));
  EXPECT_EQ(Input::getKeys("iCOMMAND")->toString(), "[15]");
}

TEST_F(Keyboard, AThrownTextIsTracedAndTheOtherListenersRun) {
  engine_test::TraceCapture traces;
  int later = 0;
  // The throwing listener is added first, so the second one is reached only if the dispatch goes
  // on after the exception.
  engine->whenAnyKeyPressedListeners->push(
      core::Dynamic(listener([](core::Args) { throw core::ThrownString("no key for you"); })));
  engine->whenAnyKeyPressedListeners->push(core::Dynamic(listener([&](core::Args) { ++later; })));
  injectThenStep({keyEvent(true, SDLK_UP)});
  EXPECT_EQ(later, 1);
  EXPECT_TRUE(Input::check("jump"));
  auto at = std::find(traces.lines.begin(), traces.lines.end(), "no key for you");
  ASSERT_NE(at, traces.lines.end());
  // The trace must name the handler that caught the text, and the position is found under the same
  // index as the line.
  const core::TracePos& pos = traces.positions[static_cast<size_t>(at - traces.lines.begin())];
  EXPECT_EQ(pos.className, "com.tessary.Input");
  EXPECT_EQ(pos.method, "onKeyDown");
}

}  // namespace
}  // namespace input_test
