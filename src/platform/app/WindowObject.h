#pragma once
// The window as scripts see it by name: a handle over the application's
// window, which the application owns. One handle per window, made on first
// use; it refers to the window, it does not keep it.

#include <string>

#include "core/Dynamic.h"
#include "core/Object.h"
#include "platform/events/Signal.h"
#include "core/Ref.h"

namespace platform::app {

class Window;

class WindowObject : public core::Object {
  DD_OBJECT(WindowObject)
 public:
  explicit WindowObject(Window* window) : window_(window) {}

  // The handle of that window (null for none); the same handle while the
  // window stays the same.
  // The handle outlives a game reload with the window it refers to.
  static core::Ref<WindowObject> of(Window* window);

  Window* window() const noexcept { return window_; }
  // One of the window's notification lists as an event object; null without a window.
  core::Dynamic signal(events::Signal<> Window::*which) const;

 private:
  Window* window_;
};

}  // namespace platform::app
