#pragma once
// The run: one window, its stage and renderer, and the frame loop (events,
// completions, "enterFrame", render and swap, pacing), with an error guard
// around every top-level dispatch. Owns the window, the stage, the renderer,
// the root container and the root loader record. Tests drive it frame by
// frame on the manual clock and inject SDL events.

#include <SDL.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/Ref.h"
#include "platform/app/LoaderInfo.h"
#include "platform/app/Preloader.h"
#include "platform/app/Window.h"
#include "platform/app/WindowAttributes.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/render/Renderer.h"

namespace platform::display {
class CustomDisplayObject;
}

namespace platform::app {

class Application {
 public:
  struct Meta {
    std::string name, file, company, version, build, packageName;
  };

  explicit Application(Meta meta = {});
  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  static Application* current();
  const Meta& meta() const { return meta_; }

  // One window per run; throws PlatformError (kind Context) when no GL 2.1
  // context can be had.
  Window& createWindow(const WindowAttributes& attrs);
  Window* window() const { return window_.get(); }
  display::Stage& stage() { return *stage_; }
  render::Renderer& renderer() { return *renderer_; }
  // A sprite that is the stage's first child, made on first use.
  core::Ref<display::Sprite> rootContainer();
  LoaderInfo& rootLoaderInfo() { return *rootLoaderInfo_; }
  Preloader& preloader() { return preloader_; }

  // Runs frames until quit() or a close request; returns the exit code. An
  // uncaught error nobody prevented leaves by rethrowing.
  int exec();
  void quit(int code = 0);
  bool quitRequested() const { return quitting_; }

  // Test hooks.
  // One loop iteration with the manual clock advanced by deltaMs.
  void step(int deltaMs);
  // Frames for ms milliseconds: on the manual clock one frame at each pacing
  // deadline (1000 / frameRate, fractions carried), on the real clock paced.
  void runFor(int ms);
  void setCaptureFrames(bool capture) { captureFrames_ = capture; }
  core::Ref<display::BitmapData> lastFrame() const { return lastFrame_; }
  void pumpEvents();
  void inject(const SDL_Event& e);

  // Work of other modules for the completion phase (sound completions use
  // order 0, network events order 1); the preloader runs after them.
  using CompletionId = uint64_t;
  CompletionId addCompletionHandler(int order, std::function<void()> fn);
  void removeCompletionHandler(CompletionId id);
  // Runs fn in the next event phase after the SDL events (window notifications).
  void post(std::function<void()> fn) { posted_.push_back(std::move(fn)); }

  // Runs fn inside the guard: an exception becomes "uncaughtError" and, when
  // nobody prevents it, propagates.
  void guarded(const std::function<void()>& fn);
  // Called by Window::resize: the size changed now; "resize" follows in the
  // next event phase.
  void windowSizeRecorded();

 private:
  void runIteration();
  void eventPhase();
  void dispatchSdlEvent(const SDL_Event& e);
  void handleWindowEvent(const SDL_WindowEvent& e);
  void releaseKeysDown();
  void dispatchResizeIfChanged();
  void applyDisplayState(display::StageDisplayState s);
  int desktopWidth() const;
  int desktopHeight() const;
  void collectCustom(display::DisplayObject& o);

  Meta meta_;
  std::unique_ptr<Window> window_;
  std::unique_ptr<render::Renderer> renderer_;
  core::Ref<display::Stage> stage_;
  core::Ref<display::Sprite> root_;
  core::Ref<LoaderInfo> rootLoaderInfo_;
  Preloader preloader_;
  bool quitting_ = false;
  int exitCode_ = 0;
  bool captureFrames_ = false;
  core::Ref<display::BitmapData> lastFrame_;
  std::vector<SDL_Event> injected_;
  std::vector<std::function<void()>> posted_;
  struct Completion {
    CompletionId id;
    int order;
    // Shared, so that the frame holds a handler through its call (it may
    // remove itself) without copying it.
    std::shared_ptr<const std::function<void()>> fn;
  };
  std::vector<Completion> completions_;
  CompletionId nextCompletion_ = 1;
  std::set<int> keysDown_;
  int lastResizeW_ = 0, lastResizeH_ = 0;
  int displayStatePending_ = 0;
  int lastFrameTime_ = 0;
  double deadline_ = 0;         // real-clock pacing deadline (ms)
  double manualDeadline_ = -1;  // manual-clock pacing deadline (ms)
  std::vector<core::Ref<display::CustomDisplayObject>> customScratch_;
};

}  // namespace platform::app
