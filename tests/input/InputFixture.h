#pragma once
// The input tests' world: one headless application for the whole binary (its
// stage receives injected SDL events and virtual gamepads), and a fixture
// that starts the engine over a root display object on that stage with the
// shipped controls, the way start-up does, and resets everything after.

#include <gtest/gtest.h>

#include <SDL.h>

#include <functional>
#include <string>
#include <vector>

#include "core/Dynamic.h"
#include "core/Function.h"
#include "core/Ref.h"
#include "engine/Engine.h"
#include "engine/Universal.h"
#include "platform/app/Application.h"
#include "support/GameDataSet.h"

namespace input_test {

platform::app::Application& application();

// The shipped configuration, with tracing on (release mode off).
extern const char* const kShippedConfig;

// Calls the static of the class named dotted by name.
core::Dynamic callByName(const char* dotted, const char* name, std::vector<core::Dynamic> args = {});

// A listener function that runs fn with the dispatch's arguments.
core::Ref<core::Function> listener(std::function<void(core::Args)> fn);

// A listener list holding one listener.
core::Ref<core::Array> listOf(std::function<void(core::Args)> fn);

// Key events as SDL delivers them (auto-repeats carry repeat = 1).
SDL_Event keyEvent(bool down, SDL_Keycode sym, bool repeat = false);
// Mouse button events at window position (x, y).
SDL_Event mouseButton(bool down, int x, int y, Uint8 button = SDL_BUTTON_LEFT);
SDL_Event mouseMotion(int x, int y, bool leftHeld);
SDL_Event mouseWheel(int y);

class EngineRun : public ::testing::Test {
 protected:
  void SetUp() override { start(kShippedConfig); }
  void TearDown() override { stop(); }

  // Loads the configuration and its controls, then builds the engine over a
  // new root on the stage.
  void start(const char* config);
  void stop();
  // One display frame of ms on the manual clock (events first).
  void frame(int ms) { application().step(ms); }
  // Injects the events and runs one 10 ms frame, so that exactly one logic
  // step follows them.
  void injectThenStep(const std::vector<SDL_Event>& events);

  gamedata::DataSet set;
  core::Ref<Universal> root;
  com::tessary::Engine* engine = nullptr;
};

}  // namespace input_test
