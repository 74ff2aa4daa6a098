/*
 * Runs the program's frame loop over SDL and turns SDL input into stage events. Each iteration
 * drains events, runs completion handlers and the preloader, sends the frame event, calls the
 * custom objects' hooks, draws, and waits for the next deadline. Window, mode and size changes are
 * recorded at once, but many of their notifications are posted to a later event phase. Listener
 * and handler calls made by the loop run inside a guard that offers exceptions to the root
 * loader's error listeners before letting them escape. The window must be created before the loop
 * can be started with exec().
 */
#include "platform/app/Application.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "core/ThrownString.h"
#include "platform/app/Joystick.h"
#include "platform/app/KeyCodes.h"
#include "platform/app/UncaughtErrors.h"
#include "platform/display/CustomDisplayObject.h"
#include "platform/events/EventNames.h"
#include "platform/events/FullScreenEvent.h"
#include "platform/events/KeyboardEvent.h"
#include "platform/events/MouseEvent.h"
#include "platform/events/UncaughtErrorEvent.h"
#include "platform/sys/Log.h"
#include "platform/sys/PlatformError.h"
#include "platform/sys/Timer.h"

namespace platform::app {

using sys::PlatformError;
namespace N = events::names;

namespace {
// A borrowed pointer to the application constructed last; the destructor clears it only if it
// still points to that instance.
Application* g_app = nullptr;
}

Application* Application::current() { return g_app; }

Application::Application(Meta meta) : meta_(std::move(meta)) {
  g_app = this;
  // Restarts the timer that the frame deltas are measured with.
  sys::resetTimerStart();
  // Gamepads report also while the window has no keyboard focus (the frame
  // loop keeps running then, and headless windows never get focus).
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_JOYSTICK | SDL_INIT_EVENTS) != 0)
    throw PlatformError(PlatformError::Kind::Context, std::string("cannot start SDL: ") + SDL_GetError());
  // Makes SDL put joystick changes in the event queue, which is where dispatchSdlEvent picks them
  // up.
  SDL_JoystickEventState(SDL_ENABLE);
  stage_ = core::make<display::Stage>();
  rootLoaderInfo_ = core::make<LoaderInfo>();
  // Every joystick present is listed before anything can ask for them.
  Joystick::openAll();
}

// Teardown runs from dependents to what they depend on. Display objects and joystick references go
// first, then the renderer, which needs the window's GL context, then the window, and SDL itself
// last.
Application::~Application() {
  customScratch_.clear();
  root_ = nullptr;
  lastFrame_ = nullptr;
  if (stage_) stage_->removeChildren();
  Joystick::closeAll();
  renderer_.reset();
  window_.reset();
  SDL_Quit();
  if (g_app == this) g_app = nullptr;
}

Window& Application::createWindow(const WindowAttributes& attrs) {
  // A repeated call returns the existing window and ignores the new attributes.
  if (window_) return *window_;
  window_ = std::make_unique<Window>(*this, attrs);
  renderer_ = std::make_unique<render::Renderer>(window_->drawableWidth(), window_->drawableHeight(),
                                                 window_->hasStencil());
  // Custom drawing code runs inside the error guard too, so an exception a listener prevents ends
  // just that object's drawing and not the whole frame.
  renderer_->setHookRunner([this](display::CustomDisplayObject& c, render::RenderContext& ctx) {
    guarded([&] { c.render(ctx); });
  });
  stage_->setStageSize(window_->drawableWidth(), window_->drawableHeight());
  stage_->setFrameRate(attrs.frameRate);
  stage_->setColor(attrs.context.background);
  stage_->setFullScreenSize(desktopWidth(), desktopHeight());
  stage_->attachWindow(window_.get(), [this](display::StageDisplayState s) { applyDisplayState(s); });
  // The window starts full screen here, so the state is just recorded and no "fullScreen" event is
  // posted. The stage takes the desktop size in place of the windowed one set above.
  if (attrs.fullscreen) {
    stage_->recordDisplayState(display::StageDisplayState::FullScreenInteractive);
    stage_->setStageSize(desktopWidth(), desktopHeight());
  }
  // Starting from the current stage size keeps the first resize check from reporting a change that
  // never happened.
  lastResizeW_ = stage_->stageWidth();
  lastResizeH_ = stage_->stageHeight();
  lastFrameTime_ = sys::getTimer();
  deadline_ = SDL_GetTicks64();
  return *window_;
}

core::Ref<display::Sprite> Application::rootContainer() {
  // Index 0 puts the container behind whatever the stage already holds.
  if (!root_) {
    root_ = core::make<display::Sprite>();
    stage_->addChildAt(root_, 0);
  }
  return root_;
}

// The environment variable wins if it parses as two numbers with a positive width: "1280x720"
// gives 1280. Otherwise the display that holds the window is asked, or display 0 when there is no
// window or its index is unknown. The last resort is the window's own width, or 0 without a
// window.
int Application::desktopWidth() const {
  if (const char* env = std::getenv("PLATFORM_DESKTOP_SIZE")) {
    int w = 0, h = 0;
    if (std::sscanf(env, "%dx%d", &w, &h) == 2 && w > 0) return w;
  }
  SDL_DisplayMode mode;
  int index = window_ ? SDL_GetWindowDisplayIndex(window_->sdlWindow()) : 0;
  if (SDL_GetDesktopDisplayMode(index < 0 ? 0 : index, &mode) == 0) return mode.w;
  return window_ ? window_->width() : 0;
}

// Same order of sources as desktopWidth, but here the second number must be positive: "1280x720"
// gives 720.
int Application::desktopHeight() const {
  if (const char* env = std::getenv("PLATFORM_DESKTOP_SIZE")) {
    int w = 0, h = 0;
    if (std::sscanf(env, "%dx%d", &w, &h) == 2 && h > 0) return h;
  }
  SDL_DisplayMode mode;
  int index = window_ ? SDL_GetWindowDisplayIndex(window_->sdlWindow()) : 0;
  if (SDL_GetDesktopDisplayMode(index < 0 ? 0 : index, &mode) == 0) return mode.h;
  return window_ ? window_->height() : 0;
}

// ---------------------------------------------------------------- errors

std::string errorText(const std::exception_ptr& error) {
  // Rethrowing is the way to learn the type behind an exception_ptr. PlatformError comes before
  // the general std::exception handler so that its error number is not lost.
  try {
    std::rethrow_exception(error);
  } catch (const PlatformError& e) {
    std::string m = e.what();
    // The number is added once: ID 5 with text "bad" gives "Error #5: bad", while text that
    // already starts with "Error #" or has ID 0 is returned as it is.
    if (m.rfind("Error #", 0) == 0 || e.errorID == 0) return m;
    return "Error #" + std::to_string(e.errorID) + ": " + m;
  } catch (const core::ThrownString& e) {
    return e.text();
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "unknown error";
  }
}

// Returns true only when a listener prevented the error. Without an application, or for an error
// already reported, it returns false and the caller keeps propagating.
bool reportUncaughtError(std::exception_ptr error) {
  // An error that nested guards pass outward is reported once: the outer guard
  // sees the same exception object that an inner one reported and that no
  // listener prevented.
  static std::exception_ptr lastUnprevented;
  if (error && error == lastUnprevented) return false;
  Application* app = Application::current();
  if (!app) return false;
  events::UncaughtErrorEvent ev(error, errorText(error));
  app->rootLoaderInfo().uncaughtErrorEvents().dispatchEvent(ev);
  bool prevented = ev.isDefaultPrevented();
  // A prevented error is forgotten, so throwing the same object again later is reported again.
  lastUnprevented = prevented ? nullptr : error;
  return prevented;
}

// Errors go to reportUncaughtError and are rethrown unless prevented. Guards may nest: an
// unprevented error passes through each of them on its way out of exec().
void Application::guarded(const std::function<void()>& fn) {
  try {
    fn();
  } catch (...) {
    std::exception_ptr e = std::current_exception();
    bool prevented = false;
    try {
      prevented = reportUncaughtError(e);
    } catch (...) {
      // A failing error listener does not hide the original error.
    }
    if (!prevented) std::rethrow_exception(e);
  }
}

// ---------------------------------------------------------------- loop

int Application::exec() {
  if (!window_) throw PlatformError(PlatformError::Kind::Argument, "exec() needs a window");
  quitting_ = false;
  // Pacing starts from now, so time spent between creating the window and entering the loop does
  // not make the first frame late.
  deadline_ = static_cast<double>(SDL_GetTicks64());
  while (!quitting_) runIteration();
  return exitCode_;
}

void Application::quit(int code) {
  quitting_ = true;
  exitCode_ = code;
}

void Application::step(int deltaMs) {
  // Switches to the manual clock if needed and leaves it on afterwards, so later frames no longer
  // wait in the pacing step.
  if (!sys::manualClock()) sys::setManualClock(true);
  sys::advanceTime(deltaMs);
  runIteration();
}

void Application::runFor(int ms) {
  double period = 1000.0 / stage_->frameRate();
  if (sys::manualClock()) {
    double start = sys::getTimer();
    // A deadline more than one period old, or ahead of the clock, no longer fits the current time
    // and restarts from now. A recent one is kept so that fractions carry over between calls.
    if (manualDeadline_ < start - period || manualDeadline_ > start) manualDeadline_ = start;
    double end = start + ms;
    // At 60 frames per second with clock and deadline at 100, runFor(40) runs frames at 116 and
    // 133 and leaves the clock at 140. The deadline stays at 133.33, so the next call has its
    // first frame at 150. The small tolerance keeps rounding from losing a frame that falls
    // exactly on the end.
    while (manualDeadline_ + period <= end + 1e-6) {
      manualDeadline_ += period;
      sys::setTime(static_cast<int>(std::floor(manualDeadline_ + 1e-6)));
      runIteration();
    }
    sys::setTime(static_cast<int>(end));
    return;
  }
  Uint64 end = SDL_GetTicks64() + static_cast<Uint64>(ms);
  while (SDL_GetTicks64() < end && !quitting_) runIteration();
}

void Application::pumpEvents() { eventPhase(); }

void Application::inject(const SDL_Event& e) { injected_.push_back(e); }

Application::CompletionId Application::addCompletionHandler(int order, std::function<void()> fn) {
  CompletionId id = nextCompletion_++;
  // The list stays sorted by order, and equal orders keep their registration sequence: adding
  // another 0 to handlers with orders 0 and 1 places it between them.
  auto pos = completions_.begin();
  while (pos != completions_.end() && pos->order <= order) ++pos;
  completions_.insert(pos, Completion{id, order, std::make_shared<const std::function<void()>>(std::move(fn))});
  return id;
}

// An unknown id is ignored, so removing a handler twice does no harm.
void Application::removeCompletionHandler(CompletionId id) {
  for (auto it = completions_.begin(); it != completions_.end(); ++it)
    if (it->id == id) {
      completions_.erase(it);
      return;
    }
}

// Walks the tree depth first, parents before children. The references gathered here let frame
// hooks add or remove children without disturbing the walk.
void Application::collectCustom(display::DisplayObject& o) {
  if (o.kind() == display::DisplayKind::Custom)
    customScratch_.emplace_back(static_cast<display::CustomDisplayObject*>(&o));
  if (o.kind() == display::DisplayKind::Container)
    for (auto& c : static_cast<display::DisplayObjectContainer&>(o).children()) collectCustom(*c);
}

void Application::runIteration() {
  int now = sys::getTimer();
  // Milliseconds since the previous iteration's start, shared by the custom objects' hooks and the
  // renderer.
  int delta = now - lastFrameTime_;
  lastFrameTime_ = now;

  // 1. Events.
  eventPhase();
  // 2. Completions, then the preloader.
  for (size_t i = 0; i < completions_.size(); ++i) {
    // The index is checked against the current size on every pass, since a handler may add others
    // and make the vector move its storage.
    const std::shared_ptr<const std::function<void()>> fn = completions_[i].fn;
    guarded(*fn);
  }
  guarded([this] { preloader_.update(8); });
  // 3. "enterFrame", then the custom objects' frame hooks.
  guarded([this] {
    events::Event e(N::ENTER_FRAME);
    stage_->dispatchEvent(e);
  });
  customScratch_.clear();
  collectCustom(*stage_);
  // An earlier hook may have taken this object off the stage; it is then skipped, though the list
  // still keeps it alive.
  for (auto& c : customScratch_)
    if (c->stage()) guarded([&] { c->onEnterFrame(delta); });
  // Drops the references, so removed objects are not held until the next frame.
  customScratch_.clear();
  // 4. Render and swap.
  if (window_ && renderer_) {
    // Drawing follows the frame event and the hooks, so their changes show in this same frame.
    // Pixels are captured before the swap, while the back buffer still holds the finished image.
    renderer_->setFrameDeltaMs(delta);
    renderer_->renderFrame(*stage_);
    if (captureFrames_)
      lastFrame_ = renderer_->readPixels({0, 0, double(window_->drawableWidth()), double(window_->drawableHeight())});
    window_->swap();
  }
  // 5. Pacing.
  if (!sys::manualClock()) {
    // The deadline keeps its fraction, so rounding does not build up: a deadline of 116.67 at time
    // 110 waits 6 ms, and the next one is 133.33.
    double period = 1000.0 / stage_->frameRate();
    deadline_ += period;
    double t = static_cast<double>(SDL_GetTicks64());
    if (deadline_ > t)
      SDL_Delay(static_cast<Uint32>(deadline_ - t));
    else
      deadline_ = t;  // late: no burst of catch-up frames
  }
}

void Application::eventPhase() {
  // Injected events pass through SDL's own queue and so take the same path as real input. The copy
  // is needed because SDL_PushEvent takes a non-const pointer.
  for (const SDL_Event& e : injected_) {
    SDL_Event copy = e;
    SDL_PushEvent(&copy);
  }
  injected_.clear();
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    SDL_Event ev = e;
    guarded([&] { dispatchSdlEvent(ev); });
  }
  std::vector<std::function<void()>> posted;
  // Swapping first means that work posted by one of these functions waits for the next event
  // phase, and that the vector being walked cannot change.
  posted.swap(posted_);
  for (auto& fn : posted) guarded(fn);
}

// Compares with the size last announced, so several changes between two checks give one "resize"
// event, and a change that was undone gives none.
void Application::dispatchResizeIfChanged() {
  int w = stage_->stageWidth(), h = stage_->stageHeight();
  if (w == lastResizeW_ && h == lastResizeH_) return;
  lastResizeW_ = w;
  lastResizeH_ = h;
  events::Event e(N::RESIZE);
  stage_->dispatchEvent(e);
}

void Application::windowSizeRecorded() {
  if (!window_) return;
  // In full screen the stage keeps the desktop size; the back buffer still follows the window.
  if (!window_->fullscreenFlag()) stage_->setStageSize(window_->drawableWidth(), window_->drawableHeight());
  if (renderer_) renderer_->setBackBufferSize(window_->drawableWidth(), window_->drawableHeight());
  post([this] { dispatchResizeIfChanged(); });
}

void Application::releaseKeysDown() {
  std::set<int> down;
  // The set is emptied before any listener runs. The real key-up that may arrive later finds
  // nothing to erase and is dropped, so listeners get one release per key.
  down.swap(keysDown_);
  for (int code : down) {
    events::KeyboardEvent k(N::KEY_UP);
    k.keyCode = code;
    stage_->dispatchEvent(k);
  }
}

void Application::applyDisplayState(display::StageDisplayState s) {
  if (!window_) return;
  bool full = s != display::StageDisplayState::Normal;
  // Headless windows only record the state: the offscreen driver has no
  // display mode to switch, and its size reports would be arbitrary.
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver || std::strcmp(driver, "offscreen") != 0)
    SDL_SetWindowFullscreen(window_->sdlWindow(), full ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  // The flag is set before the stage sizes are chosen, and it makes later size reports from SDL
  // leave the stage alone.
  window_->fullscreen_ = full;
  stage_->recordDisplayState(s);
  if (full)
    stage_->setStageSize(desktopWidth(), desktopHeight());
  else
    stage_->setStageSize(window_->drawableWidth(), window_->drawableHeight());
  bool interactive = s == display::StageDisplayState::FullScreenInteractive;
  // Counts changes whose notification is still queued. While it is above zero, handleWindowEvent
  // holds back its own "resize" so that the posted function can send both in order.
  ++displayStatePending_;
  post([this, full, interactive] {
    --displayStatePending_;
    // The window signal fires only on entering full screen; the stage event goes out for both
    // directions.
    if (full) window_->onFullscreen.dispatch();
    events::FullScreenEvent fe(N::FULL_SCREEN, full, interactive);
    stage_->dispatchEvent(fe);
    dispatchResizeIfChanged();
  });
}

void Application::handleWindowEvent(const SDL_WindowEvent& w) {
  switch (w.event) {
    case SDL_WINDOWEVENT_FOCUS_GAINED: {
      window_->onFocusIn.dispatch();
      events::Event e(N::ACTIVATE);
      stage_->dispatchEvent(e);
      break;
    }
    case SDL_WINDOWEVENT_FOCUS_LOST: {
      // No control stays held across a focus change.
      releaseKeysDown();
      window_->onFocusOut.dispatch();
      events::Event e(N::DEACTIVATE);
      stage_->dispatchEvent(e);
      break;
    }
    case SDL_WINDOWEVENT_RESIZED:
    case SDL_WINDOWEVENT_SIZE_CHANGED: {
      // While full screen the recorded window size stays the windowed one;
      // the stage has the desktop size.
      if (window_->fullscreenFlag()) break;
      // Must be worked out before recordSize overwrites the old size. SDL can send both event
      // types for one resize, and the second then finds nothing changed.
      bool changed = w.data1 != window_->width() || w.data2 != window_->height();
      window_->recordSize(w.data1, w.data2);
      stage_->setStageSize(window_->drawableWidth(), window_->drawableHeight());
      renderer_->setBackBufferSize(window_->drawableWidth(), window_->drawableHeight());
      if (changed) window_->onResize.dispatch(w.data1, w.data2);
      // A pending display-state change sends its "fullScreen" first, then "resize".
      if (!displayStatePending_) dispatchResizeIfChanged();
      break;
    }
    case SDL_WINDOWEVENT_MINIMIZED:
      window_->minimized_ = true;
      window_->onMinimize.dispatch();
      break;
    case SDL_WINDOWEVENT_MAXIMIZED: window_->onMaximize.dispatch(); break;
    case SDL_WINDOWEVENT_RESTORED:
      window_->minimized_ = false;
      window_->onRestore.dispatch();
      break;
    case SDL_WINDOWEVENT_CLOSE:
      window_->onClose.dispatch();
      // Only sets the flag: the current iteration still finishes, and exec() leaves before the
      // next one.
      quit(0);
      break;
    default: break;
  }
}

void Application::dispatchSdlEvent(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT: quit(0); break;
    case SDL_WINDOWEVENT:
      if (window_) handleWindowEvent(e.window);
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      bool down = e.type == SDL_KEYDOWN;
      int code = keyCodeFor(e.key.keysym.sym, e.key.keysym.scancode);
      if (!down && !keysDown_.erase(code)) break;  // already released at a focus loss
      // Key repeats from SDL leave the set unchanged but are still dispatched as further key-down
      // events.
      if (down) keysDown_.insert(code);
      events::KeyboardEvent k(down ? N::KEY_DOWN : N::KEY_UP);
      k.keyCode = code;
      SDL_Keycode sym = e.key.keysym.sym;
      // Only printable ASCII gets a character code; keys such as the arrows give 0.
      k.charCode = (sym >= 32 && sym < 127) ? static_cast<unsigned>(sym) : 0;
      Uint16 mod = e.key.keysym.mod;
      k.shiftKey = mod & KMOD_SHIFT;
      k.ctrlKey = mod & KMOD_CTRL;
      k.altKey = mod & KMOD_ALT;
      k.commandKey = mod & KMOD_GUI;
      // SDL reports letters in lower case, so Shift with 'a' turns 97 into 65. Other shifted keys
      // keep their unshifted character.
      if (k.shiftKey && k.charCode >= 'a' && k.charCode <= 'z') k.charCode -= 32;
      k.keyLocation = keyLocationFor(sym);
      stage_->dispatchEvent(k);
      break;
    }
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEWHEEL: {
      // SDL gives mouse positions in window units and the stage works in drawable pixels: with a
      // scale of 2, x = 100 becomes 200.
      double sx = window_ ? window_->pixelScaleX() : 1, sy = window_ ? window_->pixelScaleY() : 1;
      const char* type = nullptr;
      // Wheel events keep the pointer position the stage already has.
      double x = stage_->mouseX(), y = stage_->mouseY();
      int delta = 0;
      bool buttonDown = false;
      if (e.type == SDL_MOUSEMOTION) {
        type = N::MOUSE_MOVE;
        x = e.motion.x * sx, y = e.motion.y * sy;
        buttonDown = e.motion.state & SDL_BUTTON_LMASK;
      } else if (e.type == SDL_MOUSEWHEEL) {
        type = N::MOUSE_WHEEL;
        int dy = e.wheel.y;
        if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) dy = -dy;
        // Only the direction is kept, so a wheel step of 3 gives 1. Purely horizontal scrolling
        // gives 0 and sends nothing.
        delta = dy > 0 ? 1 : (dy < 0 ? -1 : 0);
        if (delta == 0) break;
      } else {
        bool down = e.type == SDL_MOUSEBUTTONDOWN;
        x = e.button.x * sx, y = e.button.y * sy;
        switch (e.button.button) {
          case SDL_BUTTON_LEFT: type = down ? N::MOUSE_DOWN : N::MOUSE_UP; break;
          case SDL_BUTTON_RIGHT: type = down ? N::RIGHT_MOUSE_DOWN : N::RIGHT_MOUSE_UP; break;
          case SDL_BUTTON_MIDDLE: type = down ? N::MIDDLE_MOUSE_DOWN : N::MIDDLE_MOUSE_UP; break;
          default: break;
        }
        buttonDown = down && e.button.button == SDL_BUTTON_LEFT;
      }
      // Buttons other than left, right and middle have no event type and are dropped before they
      // move the stage's pointer.
      if (!type) break;
      // Updated before the dispatch, so listeners that ask the stage for the pointer see the
      // position in the event.
      stage_->setMouse(x, y);
      events::MouseEvent m(type);
      m.stageX = m.localX = x;
      m.stageY = m.localY = y;
      m.delta = delta;
      m.buttonDown = buttonDown;
      // SDL mouse events carry no modifier keys, so the current keyboard state is asked for.
      SDL_Keymod mod = SDL_GetModState();
      m.shiftKey = mod & KMOD_SHIFT;
      m.ctrlKey = mod & KMOD_CTRL;
      m.altKey = mod & KMOD_ALT;
      m.commandKey = mod & KMOD_GUI;
      stage_->dispatchEvent(m);
      break;
    }
    case SDL_JOYDEVICEADDED:
    case SDL_JOYDEVICEREMOVED:
    case SDL_JOYAXISMOTION:
    case SDL_JOYBUTTONDOWN:
    case SDL_JOYBUTTONUP:
    case SDL_JOYHATMOTION:
    case SDL_JOYBALLMOTION: Joystick::handleEvent(e); break;
    default: break;
  }
}

}  // namespace platform::app
