#pragma once
// The game played from start to finish in process, as a person would play it:
// the program launched over the packaged game, keys given only as injected
// key events, and an autopilot that follows a route written per level and
// reads the game's state (scene, positions, velocities, animations,
// attributes, channels) without ever writing it. Each stage runs in bounded
// logic time and reports what failed by its name. Used by the play-through
// test (manual clock, checks and screenshots) and the soak (real pace, loops).

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Dynamic.h"

namespace platform::app {
class Application;
}
namespace com::tessary::models {
class Actor;
class SoundChannel;
}  // namespace com::tessary::models

namespace playthrough {

using com::tessary::models::Actor;

struct Options {
  // The manual clock at 15 and 16 ms frames; else the real clock at 65 frames
  // a second.
  bool manualClock = true;
  // Where the screenshots go; empty takes none.
  std::string screenshotDir;
  // The checks of every stage; the soak only follows the route.
  bool check = true;
  uint64_t seed = 25;
};

// A stage's outcome: empty when it passed, else the stage and what failed.
using Outcome = std::string;

class Run {
 public:
  // Launches the program; the first scene is running when it returns.
  explicit Run(Options options);
  ~Run();
  Run(const Run&) = delete;
  Run& operator=(const Run&) = delete;

  // One loop of the game, from the intro (first loop) or the title (later
  // loops) to the title again. Stops at the first failure.
  Outcome loop();
  // The stages one by one, in the order loop() runs them.
  Outcome intro();
  Outcome menu(bool firstVisit);
  Outcome tutorial();
  Outcome level(const std::string& name);
  Outcome gameOver();
  Outcome titleAgain();

  // ---- reading the game ----
  platform::app::Application& app() const;
  int32_t sceneId() const;
  std::string sceneName() const;
  // Logic milliseconds since the current scene loaded.
  int32_t sceneTime() const { return sceneSteps_ * 10; }
  Actor* player() const;
  core::Dynamic attribute(const std::string& name) const;
  double number(const std::string& name) const;
  com::tessary::models::SoundChannel* channel(int32_t n) const;
  // The scenes switched to, from the engine's trace, in order, with the
  // logic time of the step that asked for each (in the scene it left).
  const std::vector<int32_t>& switches() const { return switches_; }
  const std::vector<int32_t>& switchTimes() const { return switchTimes_; }
  // The window pixel of scene pixel (x, y) in the last frame, 0xAARRGGBB.
  uint32_t pixel(int32_t x, int32_t y) const;

  // ---- playing ----
  // One display frame.
  void frame();
  // Frames until the condition holds or ms of logic time passed; true when it
  // held.
  bool until(const std::function<bool()>& done, int32_t ms);
  void frames(int32_t ms);
  void press(SDL_Keycode key);
  void release(SDL_Keycode key);
  void tap(SDL_Keycode key, int32_t ms = 40);
  void screenshot(const std::string& name) const;

  // Live-object count and registry sizes, for the soak's samples.
  struct Registries {
    int64_t objects = 0;
    size_t actors = 0, behaviors = 0, tasks = 0, listeners = 0;
  };
  Registries registries() const;
  int32_t loops() const { return loops_; }
  // Called 1 s after each title load, with the loop number.
  std::function<void(int32_t)> onTitle;

 private:
  struct Watch;
  Outcome fail(const std::string& stage, const std::string& what) const;
  // Which harmful creatures the route jumps over: those already taken, all
  // or none.
  enum class Dodge { taken, all, none };
  // Walks toward x, jumping over what stops it and over harmful creatures as
  // `dodge` says, taking every new selfie on the way; stops at x, at a scene
  // switch or after ms.
  Outcome walkTo(const std::string& stage, double x, int32_t ms, Dodge dodge = Dodge::taken);
  Outcome selfie(const std::string& stage, bool expectSuccess);
  // A creature not yet photographed inside the selfie frame of the player on
  // the ground; with `again`, one already photographed too.
  Actor* creatureInFrame(bool again = false) const;
  // A harmful actor close ahead of the player on the ground: only one
  // already photographed unless `untakenToo`.
  bool harmfulAhead(bool untakenToo) const;
  // What every frame of a checked run looks at: the scene's first frame, the
  // hits and what follows them, the particles due to go, the creatures.
  void watch(bool sceneChanged, int32_t before);
  void watchHits(bool sceneChanged, int32_t before);
  void watchCreatures();
  // The ink of the life text on the bar, as a strip of the last frame.
  std::vector<uint32_t> lifeStrip() const;
  Outcome checkSceneEntry(const std::string& stage, int32_t fromSwitch, bool slide);
  Outcome checkThumbnailsOnBar(const std::string& stage);

  Options options_;
  int32_t frameNo_ = 0;
  int32_t sceneSteps_ = 0;
  const void* scene_ = nullptr;
  std::vector<int32_t> switches_;
  std::vector<int32_t> switchTimes_;
  // The engine's step accumulator at the start of the running frame, which
  // tells the step a trace line comes from.
  double accAtFrame_ = 0;
  int32_t lastSteps_ = 0;
  int32_t loops_ = 0;
  // The frame is read back only while a check needs its pixels.
  bool look_ = true;
  bool lookNext_ = false;
  bool looked_ = false;
  std::string stage_;
  std::unique_ptr<Watch> watch_;
  struct Trace;
  Trace* trace_ = nullptr;
};

}  // namespace playthrough
