// Once warm, the end of a step, the key handlers and gamepad events allocate
// nothing.
#include <gtest/gtest.h>

#include <SDL.h>

#include "InputFixture.h"
#include "input/Input.h"
#include "platform/app/Joystick.h"
#include "platform/events/KeyboardEvent.h"
#include "support/AllocationCounter.h"

namespace input_test {
namespace {

using com::tessary::Input;

// Replays one fixed round of key, axis, button, hat and mouse input against a running engine with
// a virtual gamepad, counting heap allocations around fifty repeats. Setup comes first: the pad is
// attached, bound and given listeners, then two unmeasured rounds run. Each round ends with
// Input::update, so later rounds start from the same state.
class Allocation : public EngineRun {};

TEST_F(Allocation, HandlersAndUpdateAllocateNothingOnceWarm) {
  const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 2, 4, 1);
  ASSERT_GE(index, 0) << SDL_GetError();
  // Frames run before the device map is read, so the engine gets a chance to register the new pad.
  frame(10);
  const auto& devices = platform::app::Joystick::devices();
  ASSERT_FALSE(devices.empty());
  platform::app::Joystick* pad = devices.rbegin()->second.get();
  Input::mapJoystickButton("0, +axis 1", "right");
  Input::mapJoystickButton("0, 2", "jump");
  Input::mapJoystickButton("0, up hat", "jump");
  int heard = 0;
  for (auto* list : {engine->whenAnyKeyPressedListeners.get(), engine->whenAnyKeyReleasedListeners.get(),
                     engine->whenAnyGamepadPressedListeners.get(), engine->whenAnyGamepadReleasedListeners.get()})
    list->push(core::Dynamic(listener([&heard](core::Args) { ++heard; })));
  // Built outside the round, so constructing the events stays out of the count.
  platform::events::KeyboardEvent down("keyDown"), up("keyUp");
  down.keyCode = up.keyCode = 37;
  auto round = [&] {
    Input::onKeyDown(down);
    Input::onKeyDown(down);  // an auto-repeat
    Input::update();
    Input::onKeyUp(up);
    Input::onJoyAxisMove(pad, 1, 0.5);
    Input::onJoyAxisMove(pad, 1, 0.7);
    // Jumps from 0.7 to -0.5 without passing zero, so the axis changes sides in one event.
    Input::onJoyAxisMove(pad, 1, -0.5);
    Input::onJoyAxisMove(pad, 1, 0);
    Input::onJoyButtonDown(pad, 2);
    Input::onJoyButtonUp(pad, 2);
    Input::onJoyHatMove(pad, 0, 1 | 8);
    Input::onJoyHatMove(pad, 0, 0);
    Input::onMouseDown();
    Input::onMouseWheel(1);
    Input::onMouseUp();
    Input::update();
  };
  round();
  round();
  const int warm = heard;
  const uint64_t before = testsupport::allocations();
  for (int i = 0; i < 50; ++i) round();
  EXPECT_EQ(testsupport::allocations() - before, 0u);
  // Two warm-up rounds plus fifty measured ones make 52, which is 26 times the warm count.
  EXPECT_EQ(heard, warm * 26);  // the listeners ran all along
  // Detaching waits until the last round, because pad is a raw pointer into the device map.
  SDL_JoystickDetachVirtual(index);
  frame(10);
}

}  // namespace
}  // namespace input_test
