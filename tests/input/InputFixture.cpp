/*
 * Builds and tears down a running engine for the input tests, and makes the SDL events they feed
 * to it. start() clears static state left by earlier runs, loads the configuration, writes a
 * one-scene data set and puts a root on the stage, from which the engine is built. Tests then
 * inject events and advance the manual clock, so that input travels the path from the window
 * through the frame loop to the listeners. stop() undoes this, and a test may call start() again
 * after it.
 */
#include "InputFixture.h"

#include <stdexcept>

#include "core/Class.h"
#include "core/Reflect.h"
#include "engine/Config.h"
#include "engine/Data.h"
#include "input/Input.h"
#include "input/Joystick.h"
#include "models/GameModel.h"
#include "models/actor/Animation.h"
#include "utils/motion/TweenManager.h"

namespace input_test {

using com::tessary::Engine;
using com::tessary::Input;

// initSceneID has to match the scene that start() writes, which is 6. Keep the "keys" object free
// of nested braces: the gamepad tests cut it out up to its first closing brace.
const char* const kShippedConfig = R"({
  "stageWidth": 320, "stageHeight": 200, "gameScale": 3.0, "initSceneID": 6,
  "physicsMode": "NORMAL_PHYSICS", "scaleMode": "NO_SCALING", "scales": ["1x"], "forceHiResAssets": true,
  "releaseMode": false, "showConsole": false,
  "keys": {
    "shot": ["DOWN", "S", "X", "J"],
    "left": ["LEFT", "A"],
    "right": ["RIGHT", "D"],
    "jump": ["UP", "W"],
    "mute": ["M"],
    "start": ["SPACE"]
  }
})";

// Goes through the reflection tables, so it also proves that the class and its static are
// reachable by name. An unknown class throws, which fails the test instead of dereferencing null.
core::Dynamic callByName(const char* dotted, const char* name, std::vector<core::Dynamic> args) {
  const core::Class* cls = core::Class::forName(dotted);
  if (!cls) throw std::runtime_error(std::string("no class ") + dotted);
  return core::callStatic(*cls, name, args);
}

core::Ref<core::Function> listener(std::function<void(core::Args)> fn) {
  // The closure owns fn and answers the dispatch with a null value. What fn captures by reference
  // must outlive the list that holds the listener.
  return core::Function::make([fn = std::move(fn)](core::Args a) {
    fn(a);
    return core::Dynamic();
  });
}

core::Ref<core::Array> listOf(std::function<void(core::Args)> fn) {
  auto list = core::make<core::Array>();
  list->push(core::Dynamic(listener(std::move(fn))));
  return list;
}

SDL_Event keyEvent(bool down, SDL_Keycode sym, bool repeat) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  // The event is addressed to the application's own window. Fields not set here, such as the
  // modifiers, stay zero from the initialiser.
  e.key.windowID = application().window()->sdlWindowId();
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.key.repeat = repeat ? 1 : 0;
  e.key.keysym.sym = sym;
  // Derived from the key symbol, so the two agree. The scancode matters for keys the platform does
  // not name, whose code is built from it.
  e.key.keysym.scancode = SDL_GetScancodeFromKey(sym);
  return e;
}

SDL_Event mouseButton(bool down, int x, int y, Uint8 button) {
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.windowID = application().window()->sdlWindowId();
  e.button.button = button;
  e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.button.x = x;
  e.button.y = y;
  return e;
}

SDL_Event mouseMotion(int x, int y, bool leftHeld) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.windowID = application().window()->sdlWindowId();
  e.motion.x = x;
  e.motion.y = y;
  e.motion.state = leftHeld ? SDL_BUTTON_LMASK : 0;
  return e;
}

SDL_Event mouseWheel(int y) {
  SDL_Event e{};
  e.type = SDL_MOUSEWHEEL;
  e.wheel.windowID = application().window()->sdlWindowId();
  e.wheel.y = y;
  e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
  return e;
}

void EngineRun::start(const char* config) {
  com::tessary::Config::data = core::Dynamic();
  com::tessary::Config::loadFromString(config, false);
  // Statics outlive a fixture, so they are cleared before anything of the new run is built on
  // them.
  Engine::resetStatics();
  Input::resetStatics();
  com::tessary::models::Joystick::resetStatics();
  com::tessary::Data::resetStatics();
  com::tessary::models::GameModel::resetStatics();
  set.scenes = {{6, "Six"}};
  set.write();
  // As start-up does: the controls of the configuration, then the root on
  // the stage (its screen set-up), then the engine it builds.
  Input::loadInputConfig();
  root = core::make<Universal>();
  application().rootContainer()->addChild(root);
  // The engine comes into being in this call, so Engine::engine is read only afterwards.
  root->preloaderComplete();
  engine = Engine::engine.get();
  ASSERT_NE(engine, nullptr);
  // One step per 10 ms frame from here on: the accumulator runs a step only
  // once it holds more than 10 ms.
  engine->acc = 1;
}

// Also copes with a run that has no root, because the root is tested before it is taken off its
// parent. The engine pointer is borrowed from the statics, so it is cleared here too.
void EngineRun::stop() {
  Input::resetStatics();
  com::tessary::models::Joystick::resetStatics();
  Engine::resetStatics();
  if (root && root->parent()) root->parent()->removeChild(root.get());
  root = nullptr;
  engine = nullptr;
  com::tessary::Data::resetStatics();
  com::tessary::models::GameModel::resetStatics();
  com::tessary::models::actor::Animation::resetStatics();
  com::tessary::utils::motion::TweenManager::resetStatics();
}

void EngineRun::injectThenStep(const std::vector<SDL_Event>& events) {
  // The whole list goes in before the frame runs, so a press and its release can fall into the
  // same logic step.
  for (const SDL_Event& e : events) application().inject(e);
  frame(10);
}

}  // namespace input_test
