// When the per-control key listeners hear of a change, with the engine's own
// logic step polling them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "InputFixture.h"
#include "input/Input.h"

namespace input_test {
namespace {

using com::tessary::Input;

class KeyTiming : public EngineRun {
 protected:
  // The arguments are the pressed and the released flag, so "true,false" is a press and
  // "false,true" a release. Calling it again for the same control replaces the earlier list. The
  // flag on the engine is part of the set-up: without it the lists are not polled.
  void listenTo(const std::string& control) {
    engine->whenKeyPressedListeners->set(control, core::Dynamic(listOf([this](core::Args a) {
      heard.push_back(a[0].toString() + "," + a[1].toString());
    })));
    engine->hasKeyPressedListeners = true;
  }
  std::vector<std::string> heard;
};

TEST_F(KeyTiming, APressBetweenFramesIsHeardOnceByTheNextPoll) {
  listenTo("jump");
  application().inject(keyEvent(true, SDLK_UP));
  EXPECT_TRUE(heard.empty());  // not before the step
  frame(10);
  EXPECT_EQ(heard, std::vector<std::string>{"true,false"});
  // The key is still held in these two frames, but holding is not a change, so the listener stays
  // silent.
  frame(10);
  frame(10);
  EXPECT_EQ(heard, std::vector<std::string>{"true,false"});
  injectThenStep({keyEvent(false, SDLK_UP)});
  EXPECT_EQ(heard, (std::vector<std::string>{"true,false", "false,true"}));
}

TEST_F(KeyTiming, APressAndReleaseBeforeThePollAreHeardInOneCall) {
  listenTo("jump");
  // W is the second key of "jump". Both events arrive before the poll, which reports them in a
  // single call with both flags set instead of losing the short press.
  injectThenStep({keyEvent(true, SDLK_w), keyEvent(false, SDLK_w)});
  EXPECT_EQ(heard, std::vector<std::string>{"true,true"});
  frame(10);
  EXPECT_EQ(heard.size(), 1u);
  // The same with simulated input before the poll: a mouse listener runs
  // before it in the step.
  Input::onMouseDown();
  // The mouse press made above is what gets this listener called in the next step.
  engine->whenMousePressedListeners->push(core::Dynamic(listener([](core::Args) {
    Input::simulateKeyPress("jump");
    Input::simulateKeyRelease("jump");
  })));
  frame(10);
  EXPECT_EQ(heard, (std::vector<std::string>{"true,true", "true,true"}));
}

TEST_F(KeyTiming, AChangeAfterThePollIsHeardAtOnceAndNotAgain) {
  listenTo("jump");
  int step = 0;
  std::vector<std::string> seenInStep;
  engine->whenUpdatedListeners->push(core::Dynamic(listener([&](core::Args) {
    // Acts in the first step only, so that the second frame can show whether the next poll repeats
    // the change.
    if (++step != 1) return;
    Input::simulateKeyPress("jump");
    // Reads the count right after the simulated press, inside the same step. One entry here means
    // that the listener was called during simulateKeyPress and did not wait for a poll.
    seenInStep.push_back("heard " + std::to_string(heard.size()) + (Input::pressed("jump") ? ", pressed" : ""));
  })));
  frame(10);
  EXPECT_EQ(seenInStep, std::vector<std::string>{"heard 1, pressed"});
  EXPECT_EQ(heard, std::vector<std::string>{"true,false"});
  frame(10);
  EXPECT_EQ(heard.size(), 1u);
  EXPECT_TRUE(Input::check("jump"));
  // The press counts as new for its own step only; afterwards the control is merely down.
  EXPECT_FALSE(Input::pressed("jump"));
}

TEST_F(KeyTiming, WithoutKeyListenersNothingIsPolled) {
  bool polled = false;
  engine->whenUpdatedListeners->push(core::Dynamic(listener([&](core::Args) {
    // Collects the flag over both frames, because one look at the end could miss a poll in the
    // first.
    polled = polled || engine->keyPollOccurred;
    Input::simulateKeyPress("start");
  })));
  // A listener list for the control, but the engine was never told.
  engine->whenKeyPressedListeners->set("start", core::Dynamic(listOf([this](core::Args) { heard.push_back("?"); })));
  // Covers both ways to reach a listener: a real key before the step and a simulated press within
  // it. Neither may call the list, yet the control itself still goes down.
  injectThenStep({keyEvent(true, SDLK_SPACE)});
  frame(10);
  EXPECT_FALSE(polled);
  EXPECT_TRUE(heard.empty());
  EXPECT_TRUE(Input::check("start"));
}

}  // namespace
}  // namespace input_test
