// The frame loop on the manual clock, injected input reaching the stage as
// the layer's events, focus handling, resize and full screen, gamepads and
// the error guard.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "PlatformTestEnvironment.h"
#include "core/ThrownString.h"
#include "platform/app/Joystick.h"
#include "platform/app/UncaughtErrors.h"
#include "platform/events/EventNames.h"
#include "platform/events/FullScreenEvent.h"
#include "platform/events/KeyboardEvent.h"
#include "platform/events/MouseEvent.h"
#include "platform/events/UncaughtErrorEvent.h"
#include "platform/sys/PlatformError.h"
#include "platform/sys/Timer.h"

namespace platform::test {
namespace {

namespace N = events::names;

// Records the events of the given types on the stage as text.
class Recorder {
 public:
  // Each listener captures `this`, so a recorder has to stay where it was built for as long as it
  // is registered. All types write to one log, so the log keeps the order of dispatch across
  // types, and a test can compare it as a sequence.
  explicit Recorder(std::vector<std::string> types) {
    for (auto& t : types) {
      ids_.push_back(stage().addEventListener(t, [this](events::Event& e) { log.push_back(describe(e)); }));
    }
  }
  // The stage outlives the recorder, a local of its test. A listener left behind would write to a
  // destroyed log in a later test's frames.
  ~Recorder() {
    for (auto id : ids_) stage().removeEventListener(id);
  }
  std::vector<std::string> log;

 private:
  // Turns an event into its type followed by whatever its class adds: "keyDown 65", "mouseMove
  // 30,40", "fullScreen on". Coordinates are cut to whole numbers. An event of none of the three
  // classes stays the bare type, as "resize" does.
  static std::string describe(events::Event& e) {
    std::string s = e.type;
    if (auto* k = dynamic_cast<events::KeyboardEvent*>(&e)) s += " " + std::to_string(k->keyCode);
    if (auto* m = dynamic_cast<events::MouseEvent*>(&e)) {
      s += " " + std::to_string(int(m->stageX)) + "," + std::to_string(int(m->stageY));
      // A zero delta is left out, so moves and buttons carry no suffix; only the wheel shows one,
      // as in "d-1".
      if (m->delta) s += " d" + std::to_string(m->delta);
    }
    if (auto* f = dynamic_cast<events::FullScreenEvent*>(&e)) s += f->fullScreen ? " on" : " off";
    return s;
  }
  std::vector<events::ListenerId> ids_;
};

// Zero-initialised, so the repeat count is 0 and the event reads as a first press, not an
// auto-repeat. It carries the id of the application's own window.
SDL_Event key(bool down, SDL_Keycode sym, SDL_Scancode sc) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.windowID = application().window()->sdlWindowId();
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.sym = sym;
  e.key.keysym.scancode = sc;
  return e;
}

// For a size change `a` and `b` are the new width and height; focus events leave them at 0.
SDL_Event windowEvent(Uint8 kind, int a = 0, int b = 0) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.windowID = application().window()->sdlWindowId();
  e.window.event = kind;
  e.window.data1 = a;
  e.window.data2 = b;
  return e;
}

// At 65 frames a second a frame lasts 1000 / 65 = 15.38 ms. From 5000 the first frame falls at
// 5015.38, read as 5015, and the 65th at exactly 6000. Frames rounded to 15 ms would give 66 in
// the second, and to 16 ms only 62.
TEST(ApplicationEvents, RunForOneSecondAt65FpsIsExactly65Frames) {
  sys::setManualClock(true);
  sys::setTime(5000);
  int frames = 0;
  std::vector<int> times;
  auto id = stage().addEventListener(N::ENTER_FRAME, [&](events::Event&) {
    ++frames;
    times.push_back(sys::getTimer());
  });
  stage().setFrameRate(65);
  application().runFor(1000);
  EXPECT_EQ(frames, 65);
  EXPECT_EQ(times.front(), 5015);
  EXPECT_EQ(times.back(), 6000);
  // Fractions carry over: the next second holds 65 frames again.
  application().runFor(1000);
  EXPECT_EQ(frames, 130);
  stage().removeEventListener(id);
}

TEST(ApplicationEvents, InjectedKeysMouseWheelFocusAndResizeArriveInOrder) {
  Recorder rec({N::KEY_DOWN, N::KEY_UP, N::MOUSE_DOWN, N::MOUSE_UP, N::MOUSE_MOVE, N::MOUSE_WHEEL, N::RIGHT_MOUSE_DOWN,
                N::MIDDLE_MOUSE_UP, N::ACTIVATE, N::DEACTIVATE, N::RESIZE});
  auto& app = application();
  app.inject(key(true, SDLK_a, SDL_SCANCODE_A));
  // Not released in this first part, so it is still down when focus is lost later.
  app.inject(key(true, SDLK_LEFT, SDL_SCANCODE_LEFT));
  app.inject(key(false, SDLK_a, SDL_SCANCODE_A));
  app.inject(key(true, SDLK_KP_5, SDL_SCANCODE_KP_5));
  app.inject(key(true, SDLK_F13, SDL_SCANCODE_F13));
  app.inject(key(true, SDLK_SEMICOLON, SDL_SCANCODE_SEMICOLON));
  app.inject(key(true, SDLK_VOLUMEUP, SDL_SCANCODE_VOLUMEUP));
  SDL_Event m{};
  m.type = SDL_MOUSEMOTION;
  m.motion.x = 30;
  m.motion.y = 40;
  app.inject(m);
  // One event reused for all four button steps: only type and button change, so each reports
  // 31,41.
  SDL_Event b{};
  b.type = SDL_MOUSEBUTTONDOWN;
  b.button.button = SDL_BUTTON_LEFT;
  b.button.x = 31;
  b.button.y = 41;
  app.inject(b);
  b.type = SDL_MOUSEBUTTONUP;
  app.inject(b);
  b.type = SDL_MOUSEBUTTONDOWN;
  b.button.button = SDL_BUTTON_RIGHT;
  app.inject(b);
  b.type = SDL_MOUSEBUTTONUP;
  b.button.button = SDL_BUTTON_MIDDLE;
  app.inject(b);
  SDL_Event w{};
  w.type = SDL_MOUSEWHEEL;
  // Three notches down are expected as a delta of -1: only the direction counts. No position is
  // set here, so the expected 31,41 is that of the last button event.
  w.wheel.y = -3;
  app.inject(w);
  app.inject(windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
  app.step(16);
  // One step has to deliver the whole queue in the order of injection. The volume key is expected
  // as 8000 plus its scancode, unlike the other keys, which have codes of their own.
  const std::vector<std::string> expected = {
      "keyDown 65",  "keyDown 37",        "keyUp 65",           "keyDown 101",        "keyDown 124",
      "keyDown 186", "keyDown " + std::to_string(8000 + SDL_SCANCODE_VOLUMEUP),   "mouseMove 30,40",
      "mouseDown 31,41", "mouseUp 31,41", "rightMouseDown 31,41", "middleMouseUp 31,41", "mouseWheel 31,41 d-1",
      "activate"};
  EXPECT_EQ(rec.log, expected);
  // The button events moved the pointer on from the motion's 30.
  EXPECT_EQ(stage().mouseX(), 31);

  // Losing focus releases every key still down before "deactivate"; SDL's own
  // late key-up is not reported twice.
  rec.log.clear();
  app.inject(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
  app.inject(key(false, SDLK_LEFT, SDL_SCANCODE_LEFT));
  app.step(16);
  // Stops the test before `back()` could be called on an empty log. Five keys are still down at
  // this point: left, keypad 5, F13, semicolon and volume up.
  ASSERT_GE(rec.log.size(), 5u);
  EXPECT_EQ(rec.log.back(), "deactivate");
  EXPECT_EQ(std::count(rec.log.begin(), rec.log.end(), "keyUp 37"), 1);

  // A resize from the window system, then the same size again (no event).
  rec.log.clear();
  int resized = 0;
  auto sid = app.window()->onResize.add([&](int w, int h) {
    ++resized;
    EXPECT_EQ(w, 800);
    EXPECT_EQ(h, 500);
  });
  app.inject(windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 800, 500));
  app.inject(windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 800, 500));
  app.step(16);
  EXPECT_EQ(rec.log, std::vector<std::string>{"resize"});
  EXPECT_EQ(resized, 1);
  EXPECT_EQ(stage().stageWidth(), 800);
  app.window()->onResize.remove(sid);
  // Window::resize records the size at once; "resize" follows next frame.
  rec.log.clear();
  // Leaves the window 960 wide, the width the full-screen test expects on its return to normal.
  app.window()->resize(960, 600);
  EXPECT_EQ(stage().stageWidth(), 960);
  EXPECT_TRUE(rec.log.empty());
  app.step(16);
  EXPECT_EQ(rec.log, std::vector<std::string>{"resize"});
}

TEST(ApplicationEvents, FullScreenRecordsStateAndNotifiesInOrder) {
  Recorder rec({N::FULL_SCREEN, N::RESIZE});
  int notified = 0;
  auto id = application().window()->onFullscreen.add([&] { ++notified; });
  // Flag and stage size must be right before any step runs; the signal and the events are checked
  // after the next one, "fullScreen" ahead of "resize".
  stage().setDisplayState(display::StageDisplayState::FullScreenInteractive);
  EXPECT_TRUE(application().window()->fullscreenFlag());
  EXPECT_EQ(stage().stageWidth(), 1920);
  EXPECT_EQ(stage().stageHeight(), 1080);
  application().step(16);
  EXPECT_EQ(notified, 1);
  EXPECT_EQ(rec.log, (std::vector<std::string>{"fullScreen on", "resize"}));
  rec.log.clear();
  stage().setDisplayState(display::StageDisplayState::Normal);
  EXPECT_FALSE(application().window()->fullscreenFlag());
  EXPECT_EQ(stage().stageWidth(), 960);
  application().step(16);
  EXPECT_EQ(rec.log, (std::vector<std::string>{"fullScreen off", "resize"}));
  application().window()->onFullscreen.remove(id);
}

TEST(ApplicationEvents, VirtualJoystickReachesTheSignals) {
  std::vector<std::string> log;
  // The handlers added to the device hold a reference to the local log, so the device has to be
  // gone before the test returns.
  auto cid = app::Joystick::onConnect().add([&](core::Ref<app::Joystick> j) {
    log.push_back("connect " + std::to_string(j->id()));
    j->onAxisMove.add([&log](int axis, double v) { log.push_back("axis " + std::to_string(axis) + " " + std::to_string(v).substr(0, 4)); });
    j->onButtonDown.add([&log](int b) { log.push_back("down " + std::to_string(b)); });
    j->onButtonUp.add([&log](int b) { log.push_back("up " + std::to_string(b)); });
    j->onHatMove.add([&log](int h, int p) { log.push_back("hat " + std::to_string(h) + " " + std::to_string(p)); });
    j->onDisconnect.add([&log] { log.push_back("disconnect"); });
  });
  // Two axes, three buttons and one hat.
  int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 2, 3, 1);
  ASSERT_GE(index, 0) << SDL_GetError();
  application().step(16);
  ASSERT_EQ(log, std::vector<std::string>{"connect 0"});
  ASSERT_EQ(app::Joystick::devices().size(), 1u);
  EXPECT_EQ(app::Joystick::devices().at(0)->numButtons(), 3);
  // A second handle on the same device, used only to set its state. SDL counts opens, so closing
  // it does not close a handle held elsewhere.
  SDL_Joystick* js = SDL_JoystickOpen(index);
  ASSERT_NE(js, nullptr);
  SDL_JoystickSetVirtualAxis(js, 1, 32767);
  SDL_JoystickSetVirtualButton(js, 2, SDL_PRESSED);
  // The press needs a step of its own: SDL compares button states when it polls, so a press and
  // release between two polls would produce no event.
  application().step(16);
  SDL_JoystickSetVirtualButton(js, 2, SDL_RELEASED);
  SDL_JoystickSetVirtualHat(js, 0, SDL_HAT_UP | SDL_HAT_LEFT);
  application().step(16);
  SDL_JoystickClose(js);
  SDL_JoystickDetachVirtual(index);
  application().step(16);
  // SDL also reports the resting values of a new device and re-centres axes
  // and hats when it goes; those are kept out of the comparison.
  std::erase_if(log, [](const std::string& s) { return s == "axis 1 0.00" || s == "hat 0 0"; });
  // Hat 9 is up (1) plus left (8). The axis value 32767 arrives as 1.0 and is cut to four
  // characters, "1.00".
  const std::vector<std::string> expected = {"connect 0", "axis 1 1.00", "down 2", "up 2", "hat 0 9", "disconnect"};
  EXPECT_EQ(log, expected);
  EXPECT_TRUE(app::Joystick::devices().empty());
  app::Joystick::onConnect().remove(cid);
}

TEST(ApplicationEvents, UncaughtErrorsAreReportedAndPreventable) {
  auto& loader = application().rootLoaderInfo();
  std::vector<std::string> texts;
  bool prevent = true;
  auto lid = loader.uncaughtErrorEvents().addEventListener(N::UNCAUGHT_ERROR, [&](events::Event& e) {
    texts.push_back(static_cast<events::UncaughtErrorEvent&>(e).text);
    if (prevent) e.preventDefault();
  });
  int thrown = 0;
  // Throws a different type on each frame: a platform error, a thrown string, then an int, which
  // has no text and is reported as "unknown error". Preventing the event lets the next step run.
  auto fid = stage().addEventListener(N::ENTER_FRAME, [&](events::Event&) {
    ++thrown;
    if (thrown == 1) throw sys::PlatformError::endOfFile();
    if (thrown == 2) throw core::ThrownString("boom");
    throw 42;
  });
  application().step(16);
  application().step(16);
  application().step(16);
  EXPECT_EQ(texts, (std::vector<std::string>{"Error #2030: End of file was encountered.", "boom", "unknown error"}));
  // Not prevented: the error leaves the frame loop.
  prevent = false;
  // The fourth frame throws 42 again, and it has to come out still as an int.
  EXPECT_THROW(application().step(16), int);
  // This listener throws on every frame, so it must go before another test steps the loop.
  stage().removeEventListener(fid);
  loader.uncaughtErrorEvents().removeEventListener(lid);
}

}  // namespace
}  // namespace platform::test

namespace platform::test {
namespace {

// The path uses this process's id because /proc/self/exe, expanded in the command, would name the
// shell or a tool it runs. Status 3 tells the start-up failure from a gtest run with failed cases,
// which returns 1. The message is looked for on standard output; standard error is dropped.
TEST(ApplicationStartUp, NoGlContextEndsWithAClearErrorAndNonZeroStatus) {
  // A child run of this binary under a video driver without OpenGL. It runs the one case it names
  // whichever shard of the cases this process runs: the sharding variables stay with the parent.
  std::string cmd =
      "unset GTEST_TOTAL_SHARDS GTEST_SHARD_INDEX; SDL_VIDEODRIVER=dummy PLATFORM_TEST_CONTEXT_PROBE=1 "
      "/proc/" +
      std::to_string(getpid()) + "/exe --gtest_filter=Text.DebugFontGlyphsAndMeasures 2>/dev/null";
  FILE* p = popen(cmd.c_str(), "r");
  ASSERT_NE(p, nullptr);
  std::string out;
  char buf[256];
  while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
  // Called only once the output is read to its end, so the child cannot block on a full pipe while
  // this process waits for it.
  int status = pclose(p);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 3) << out;
  EXPECT_NE(out.find("Error : cannot create an OpenGL 2.1 context"), std::string::npos) << out;
}

}  // namespace
}  // namespace platform::test
