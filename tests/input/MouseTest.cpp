// The pointer, its buttons and wheel, swipes and touches, through injected
// events and the engine's frame loop.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "InputFixture.h"
#include "core/Class.h"
#include "core/Reflect.h"
#include "input/Input.h"
#include "platform/events/TouchEvent.h"
#include "platform/sys/Timer.h"

namespace input_test {
namespace {

using com::tessary::Engine;
using com::tessary::Input;

// Checks Input's pointer state: button flags, wheel, position, swipes and touch points. Most tests
// queue events with injectThenStep and let the engine run a logic step; listeners record what game
// code would see during it, while the assertions read the static fields left afterwards. The two
// differ because pressed, released and swiped flags and the wheel delta last for one step and are
// already cleared when the test looks. Handlers called directly, with no step after them, leave
// their flags readable.
class Mouse : public EngineRun {
 protected:
  // Records the left button's flags as each logic step sees them.
  void watchButtons() {
    engine->whenUpdatedListeners->push(core::Dynamic(listener([this](core::Args) {
      steps.push_back(std::string(Input::mouseDown ? "D" : "-") + (Input::mousePressed ? "P" : "-") +
                      (Input::mouseReleased ? "R" : "-"));
    })));
  }
  std::vector<std::string> steps;
};

TEST_F(Mouse, ButtonFlagsLineUpWithTheSteps) {
  watchButtons();
  // Down and up arrive before the same step, so the button is no longer down but both edges are
  // kept: "-PR". The next lines give "DP-" for a fresh press, "D--" for the repeated down, which
  // raises no second press, "D--" while held, "--R" for the up and "---" once idle.
  injectThenStep({mouseButton(true, 50, 50), mouseButton(false, 50, 50)});
  injectThenStep({mouseButton(true, 50, 50)});
  injectThenStep({mouseButton(true, 50, 50)});  // a second down without an up
  frame(10);
  injectThenStep({mouseButton(false, 50, 50)});
  frame(10);
  EXPECT_EQ(steps, (std::vector<std::string>{"-PR", "DP-", "D--", "D--", "--R", "---"}));
  // The other two buttons are independent.
  injectThenStep({mouseButton(true, 50, 50, SDL_BUTTON_RIGHT), mouseButton(false, 50, 50, SDL_BUTTON_MIDDLE)});
  // The right button got only a down and is still held; the middle one got only an up. Neither
  // touches the left button's state.
  EXPECT_TRUE(Input::rightMouseDown);
  EXPECT_FALSE(Input::rightMousePressed);  // cleared by the step's end
  EXPECT_FALSE(Input::middleMouseDown);
  EXPECT_FALSE(Input::mouseDown);
  // No step follows these direct calls, so the edge flags they raise can be read at once.
  Input::onRightMouseUp();
  Input::onMiddleMouseDown();
  EXPECT_TRUE(Input::rightMouseReleased);
  EXPECT_TRUE(Input::middleMousePressed);
}

TEST_F(Mouse, TheWheelKeepsTheLastDeltaUntilTheStepEnds) {
  std::vector<int> seen;
  engine->whenUpdatedListeners->push(core::Dynamic(listener([&](core::Args) { seen.push_back(Input::mouseWheelDelta); })));
  EXPECT_FALSE(Input::mouseWheel);
  // Two wheel events before one step are not summed: the step sees -1, not 1, and the following
  // step sees 0.
  injectThenStep({mouseWheel(2), mouseWheel(-1)});
  frame(10);
  EXPECT_EQ(seen, (std::vector<int>{-1, 0}));
  EXPECT_EQ(Input::mouseWheelDelta, 0);
  // Unlike the delta, this flag stays true after the steps end.
  EXPECT_TRUE(Input::mouseWheel);
}

TEST_F(Mouse, ThePointerIsSampledOncePerStepWithoutLetterboxAndScale) {
  Engine::screenOffsetX = 10;
  Engine::screenOffsetY = 20;
  Engine::screenScaleX = Engine::screenScaleY = 3;
  // The offset comes off before the division: (490 - 10) / 3 = 160 and (320 - 20) / 3 = 100.
  injectThenStep({mouseMotion(490, 320, false)});
  EXPECT_EQ(Input::mouseX, 160);
  EXPECT_EQ(Input::mouseY, 100);
  // This event would give (700 - 10) / 3 = 230 and (500 - 20) / 3 = 160, but the position changes
  // only when a logic step runs.
  application().inject(mouseMotion(700, 500, false));
  application().step(0);  // events delivered, no logic step
  EXPECT_EQ(Input::mouseX, 160);
  EXPECT_EQ(Input::mouseY, 100);
  frame(10);
  EXPECT_EQ(Input::mouseX, 230);
  EXPECT_EQ(Input::mouseY, 160);
}

TEST_F(Mouse, AQuickDragIsASwipeForOneStep) {
  int swipes = 0;
  engine->whenSwipedListeners->push(core::Dynamic(listener([&](core::Args a) {
    ++swipes;
    EXPECT_EQ(a.size(), 1u);  // the list only
  })));
  std::vector<bool> left;
  engine->whenUpdatedListeners->push(core::Dynamic(listener([&](core::Args) { left.push_back(Input::swipedLeft); })));
  injectThenStep({mouseButton(true, 300, 300)});
  injectThenStep({mouseMotion(250, 300, true)});
  // The release completes a move of 100 pixels to the left. The step that takes it still reads
  // false; the flag shows in the step after that and is gone one later.
  injectThenStep({mouseButton(false, 200, 300)});
  frame(10);
  frame(10);
  EXPECT_EQ(left, (std::vector<bool>{false, false, false, true, false}));
  EXPECT_EQ(swipes, 1);
  EXPECT_FALSE(Input::swipedLeft);
  // A slow drag is none.
  injectThenStep({mouseButton(true, 300, 300)});
  // Time decides here, not distance: the drag covers 200 pixels, twice the quick one, and still
  // counts as no swipe.
  frame(600);
  injectThenStep({mouseButton(false, 100, 300)});
  frame(10);
  EXPECT_EQ(swipes, 1);
}

TEST_F(Mouse, SwipeDirections) {
  // The horizontal direction needs |x| strictly greater than |y|: 0 for negative x, 1 for
  // positive. Otherwise positive y gives 3 and the rest 2, so the tie (3, -3) and (0, 0) both give
  // 2. A NaN on either axis sets nothing.
  const struct {
    double x, y;
    int32_t direction;  // -1: left unchanged
  } cases[] = {{3, -3, 2}, {0, 0, 2}, {-5, 1, 0}, {0.1, 0, 1}, {0, 1, 3}, {NAN, 1, -1}, {1, NAN, -1}};
  for (const auto& c : cases) {
    // Set back to -1 for each case, so that an untouched value cannot be mistaken for the previous
    // result.
    Input::_swipeDirection = -1;
    Input::onSwipe(c.x, c.y);
    EXPECT_EQ(Input::_swipeDirection, c.direction) << c.x << ", " << c.y;
  }
  // A later swipe replaces one not reported yet; update reports and clears it.
  Input::onSwipe(-1, 0);
  Input::onSwipe(0, 1);
  Input::update();
  EXPECT_TRUE(Input::swipedDown);
  EXPECT_FALSE(Input::swipedLeft);
  EXPECT_EQ(Input::_swipeDirection, -1);
  Input::update();
  EXPECT_FALSE(Input::swipedDown);
}

TEST_F(Mouse, TouchHandlersCountAndRecordThePoints) {
  // The desktop has no touch events: nothing is installed for them.
  EXPECT_FALSE(Input::multiTouchPoints);
  EXPECT_EQ(Input::numTouches, 0);
  // As on a platform with touch events, by direct calls.
  Input::multiTouchPoints = core::make<core::StringMap>();
  std::vector<std::string> heard;
  auto record = [&](const char* what) {
    return core::Dynamic(listener([&heard, what](core::Args a) {
      heard.push_back(std::string(what) + " " + core::getField(a[0], "touchPointID").toString() + " at " +
                      core::getField(a[0], "stageX").toString() + " with " + std::to_string(Input::numTouches) +
                      (Input::multiTouchPoints->exists("7") ? " known" : ""));
    }));
  };
  engine->whenMTStartListeners->push(record("start"));
  engine->whenMTDragListeners->push(record("drag"));
  engine->whenMTEndListeners->push(record("end"));
  platform::events::TouchEvent t("touchBegin");
  t.touchPointID = 7;
  t.stageX = 12;
  Input::onTouchBegin(t);
  t.stageX = 14;
  Input::onTouchMove(t);
  // The map is keyed by the touch identifier as text and holds the latest position, 14 rather than
  // the 12 of the begin.
  EXPECT_EQ(core::getField(Input::multiTouchPoints->get("7"), "stageX").toFloat(), 14);
  Input::onTouchEnd(t);
  // Listeners run before the bookkeeping of a begin and of an end: the start hears a count of 0
  // and an unknown point, the end still hears 1 and a known one.
  EXPECT_EQ(heard, (std::vector<std::string>{"start 7 at 12 with 0", "drag 7 at 14 with 1 known",
                                             "end 7 at 14 with 1 known"}));
  EXPECT_EQ(Input::numTouches, 0);
  EXPECT_FALSE(Input::multiTouchPoints->exists("7"));
  // By name, with any object that has the fields.
  auto e = core::make<core::StringMap>();
  // The object passed is empty, so the missing identifier ends as key "0"; a move also records a
  // point that had no begin.
  callByName("com.tessary.Input", "onTouchMove", {core::Dynamic(e)});
  EXPECT_TRUE(Input::multiTouchPoints->exists("0"));
}

TEST_F(Mouse, NoAccelerometerOnTheDesktop) {
  Input::update();
  EXPECT_EQ(Input::accelX, 0);
  EXPECT_EQ(Input::accelY, 0);
  EXPECT_EQ(Input::accelZ, 0);
}

}  // namespace
}  // namespace input_test
