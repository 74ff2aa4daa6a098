#pragma once
// The one window of a run with its GL context: size, title, full-screen and
// minimised flags, and the window notifications. Owns the SDL window and the
// GL context; the application owns the window.

#include <SDL.h>

#include <string>

#include "platform/app/WindowAttributes.h"
#include "platform/events/Signal.h"

namespace platform::app {

class Application;

class Window {
 public:
  Window(Application& app, const WindowAttributes& attrs);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }
  // Asks for the size and records it at once; "resize" follows in the next
  // event phase.
  void resize(int w, int h);
  bool fullscreenFlag() const { return fullscreen_; }
  // Records only: no mode change, no event.
  void setFullscreenFlag(bool f) { fullscreen_ = f; }
  bool minimized() const { return minimized_; }
  const std::string& title() const { return title_; }
  void setTitle(const std::string& t);
  const WindowAttributes& attributes() const { return attrs_; }

  events::Signal<> onRestore, onMaximize, onMinimize, onFullscreen, onFocusIn, onFocusOut, onClose;
  events::Signal<int, int> onResize;

  SDL_Window* sdlWindow() const { return window_; }
  uint32_t sdlWindowId() const { return SDL_GetWindowID(window_); }
  bool hasStencil() const { return stencil_; }
  // Drawable size over window size (mouse coordinates scale by it).
  double pixelScaleX() const { return width_ > 0 ? double(drawableW_) / width_ : 1; }
  double pixelScaleY() const { return height_ > 0 ? double(drawableH_) / height_ : 1; }
  int drawableWidth() const { return drawableW_; }
  int drawableHeight() const { return drawableH_; }
  void swap();

 private:
  friend class Application;
  void createWithFallbacks();
  // Records a size reported by the window system.
  void recordSize(int w, int h);

  Application& app_;
  WindowAttributes attrs_;
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  std::string title_;
  int width_ = 0, height_ = 0;
  int drawableW_ = 0, drawableH_ = 0;
  bool fullscreen_ = false;
  bool minimized_ = false;
  bool stencil_ = false;
};

}  // namespace platform::app
