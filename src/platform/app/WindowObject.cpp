/*
 * Exposes the native window to scripts as an object with computed properties, two of them
 * writable, and a resize method. Each access goes straight to the window, so the handle caches no
 * state of its own. The handle comes from WindowObject::of, which keeps the latest one in a
 * file-wide reference.
 */
#include "platform/app/WindowObject.h"

#include "core/ClassBuilder.h"
#include "platform/app/Window.h"
#include "platform/events/SignalObject.h"

namespace platform::app {

namespace {
core::Ref<WindowObject> currentWindowObject;
}

DD_DEFINE_CLASS(WindowObject, "platform.app.Window")

void WindowObject::registerClass() {
  using W = WindowObject;
  // Without a window the reads give 0, false or an empty text, and writes and resize do nothing.
  core::ClassBuilder<W>(staticClass())
      .computed("width", [](const W& w) { return w.window_ ? w.window_->width() : 0; })
      .computed("height", [](const W& w) { return w.window_ ? w.window_->height() : 0; })
      .computed("minimized", [](const W& w) { return w.window_ && w.window_->minimized(); })
      // The recorded full-screen flag: writing it asks for no mode change.
      .computed(
          "fullscreen", [](const W& w) { return w.window_ && w.window_->fullscreenFlag(); },
          [](W& w, bool on) {
            if (w.window_) w.window_->setFullscreenFlag(on);
          })
      .computed(
          "title", [](const W& w) { return w.window_ ? w.window_->title() : std::string(); },
          [](W& w, const std::string& title) {
            if (w.window_) w.window_->setTitle(title);
          })
      // The window's notifications the engine listens to, as events.
      .computed("onRestore", [](const W& w) { return w.signal(&Window::onRestore); })
      .computed("onMaximize", [](const W& w) { return w.signal(&Window::onMaximize); })
      .computed("onFullscreen", [](const W& w) { return w.signal(&Window::onFullscreen); })
      .dynamicMethod("resize", [](W& w, core::Args a) {
        if (w.window_) w.window_->resize(core::arg(a, 0).toInt(), core::arg(a, 1).toInt());
        return core::Dynamic();
      });
}

// The pointer to member selects the list, so one body serves the three notification properties. It
// passes the address of the window's own signal, not a copy.
core::Dynamic WindowObject::signal(events::Signal<> Window::*which) const {
  if (!window_) return core::Dynamic();
  return core::Dynamic(events::SignalObject::into(*this, &(window_->*which)));
}

core::Ref<WindowObject> WindowObject::of(Window* window) {
  if (!window) return nullptr;
  // A different window pointer replaces the kept handle; script code holding the old one still
  // refers to the old window. Asking with null returns early and leaves the kept handle alone.
  if (!currentWindowObject || currentWindowObject->window_ != window)
    currentWindowObject = core::make<WindowObject>(window);
  return currentWindowObject;
}

}  // namespace platform::app
