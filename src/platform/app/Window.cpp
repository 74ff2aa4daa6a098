/*
 * Creates the SDL window with its OpenGL context, then keeps its size, scale and flags as a record
 * that callers read without asking SDL again. Construction runs createWithFallbacks, which relaxes
 * the buffer requests until a context comes up, loads the GL functions and reads back what was
 * granted; it throws a context error if one of the required steps fails. Later sizes go through
 * recordSize, and resize also tells the application.
 */
#include "platform/app/Window.h"

#include <cstdio>
#include <string>

#include "platform/app/Application.h"
#include "platform/render/GL.h"
#include "platform/sys/Log.h"
#include "platform/sys/PlatformError.h"

namespace platform::app {

using sys::PlatformError;

Window::Window(Application& app, const WindowAttributes& attrs) : app_(app), attrs_(attrs), title_(attrs.title) {
  createWithFallbacks();
}

Window::~Window() {
  // The context goes first, while the window it was made for still exists.
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
}

void Window::createWithFallbacks() {
  const auto& c = attrs_.context;
  struct Attempt {
    int samples;
    bool stencil, depth;
    const char* what;
  };
  // Each attempt gives up one more buffer: first multisampling, then stencil, then depth. With 4
  // samples, stencil and depth requested, the sample counts tried are 4, 0, 0, 0.
  const Attempt attempts[] = {{c.antialiasing, c.stencil, c.depth, nullptr},
                              {0, c.stencil, c.depth, "without multisampling"},
                              {0, false, c.depth, "without a stencil buffer"},
                              {0, false, false, "without a depth buffer"}};
  Uint32 flags = SDL_WINDOW_OPENGL;
  if (attrs_.allowHighDPI) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
  if (attrs_.alwaysOnTop) flags |= SDL_WINDOW_ALWAYS_ON_TOP;
  if (attrs_.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (attrs_.borderless) flags |= SDL_WINDOW_BORDERLESS;
  if (attrs_.hidden) flags |= SDL_WINDOW_HIDDEN;
  if (attrs_.maximized) flags |= SDL_WINDOW_MAXIMIZED;
  if (attrs_.minimized) flags |= SDL_WINDOW_MINIMIZED;
  if (attrs_.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  int x = attrs_.x ? *attrs_.x : static_cast<int>(SDL_WINDOWPOS_UNDEFINED);
  int y = attrs_.y ? *attrs_.y : static_cast<int>(SDL_WINDOWPOS_UNDEFINED);
  std::string lastError;
  bool first = true;
  for (const Attempt& a : attempts) {
    // An attempt equal to the first would fail the same way. With no antialiasing requested, the
    // second entry matches the first and is passed over.
    if (!first && a.samples == attempts[0].samples && a.stencil == attempts[0].stencil && a.depth == attempts[0].depth)
      continue;
    if (!first) log(LogWarning, std::string("GL context: trying again ") + a.what);
    first = false;
    // SDL reads these attributes when it creates the window and context, so they are set before
    // both, and the reset keeps values from a failed attempt out of the next.
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, a.depth ? 24 : 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, a.stencil ? 8 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, a.samples > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, a.samples > 0 ? a.samples : 0);
    window_ = SDL_CreateWindow(title_.c_str(), x, y, attrs_.width, attrs_.height, flags);
    if (!window_) {
      lastError = SDL_GetError();
      continue;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (context_) break;
    lastError = SDL_GetError();
    // The pixel format belongs to the window, so the next attempt needs a new one.
    SDL_DestroyWindow(window_);
    window_ = nullptr;
  }
  if (!window_ || !context_)
    throw PlatformError(PlatformError::Kind::Context, "cannot create an OpenGL 2.1 context: " + lastError);
  SDL_GL_MakeCurrent(window_, context_);
  // Function loading needs the context to be current, and the version query below needs the loaded
  // functions.
  if (const char* missing = render::gl().load())
    throw PlatformError(PlatformError::Kind::Context, std::string("OpenGL function missing: ") + missing);
  const char* version = reinterpret_cast<const char*>(render::gl().getString(GL_VERSION));
  int major = 0, minor = 0;
  // Major and minor fold into one number: "2.0" gives 20 and is refused, "2.1" gives 21 and
  // passes, as does "3.0" with 30.
  if (!version || std::sscanf(version, "%d.%d", &major, &minor) != 2 || major * 10 + minor < 21)
    throw PlatformError(PlatformError::Kind::Context,
                        std::string("OpenGL 2.1 is needed, the driver gives ") + (version ? version : "none"));
  int stencilBits = 0;
  // The requested stencil size is no guarantee, so the granted bits decide what hasStencil
  // reports.
  SDL_GL_GetAttribute(SDL_GL_STENCIL_SIZE, &stencilBits);
  stencil_ = stencilBits >= 1;
  if (SDL_GL_SetSwapInterval(c.vsync ? 1 : 0) != 0) log(LogInfo, "swap interval refused; ignored");
  SDL_GetWindowSize(window_, &width_, &height_);
  SDL_GL_GetDrawableSize(window_, &drawableW_, &drawableH_);
  // Without a usable drawable size the scale becomes 1.
  if (drawableW_ <= 0 || drawableH_ <= 0) drawableW_ = width_, drawableH_ = height_;
  fullscreen_ = attrs_.fullscreen;
  minimized_ = attrs_.minimized;
}

void Window::recordSize(int w, int h) {
  // Both scales are taken before the old size is overwritten, since they derive from it. A 960
  // wide window with a 1920 wide drawable has scale 2, so a new width of 800 records 1600; adding
  // 0.5 rounds to the nearest pixel.
  double sx = pixelScaleX(), sy = pixelScaleY();
  width_ = w;
  height_ = h;
  drawableW_ = static_cast<int>(w * sx + 0.5);
  drawableH_ = static_cast<int>(h * sy + 0.5);
}

void Window::resize(int w, int h) {
  // Sizes of zero or less are dropped without touching the record.
  if (w <= 0 || h <= 0) return;
  SDL_SetWindowSize(window_, w, h);
  recordSize(w, h);
  app_.windowSizeRecorded();
}

void Window::setTitle(const std::string& t) {
  title_ = t;
  SDL_SetWindowTitle(window_, t.c_str());
}

void Window::swap() {
  SDL_GL_SwapWindow(window_);
  // Swapping an offscreen (pbuffer) surface submits nothing: without a flush
  // a software driver keeps queueing every frame's commands and the memory
  // they hold. After a real swap the flush has nothing left to do.
  render::gl().flush();
}

}  // namespace platform::app
