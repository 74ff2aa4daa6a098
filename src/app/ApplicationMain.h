#pragma once
// The road from the process entry to the running game: configuration,
// controls and tracing (main), the application with its window, root display
// object and preloader (create), the game reload inside the running process
// (reloadGame) and the trace of uncaught errors. Static only; owns the
// application object and the current root display object.

#include <memory>

#include "core/Array.h"
#include "core/Dynamic.h"
#include "platform/app/WindowAttributes.h"

namespace platform::app {
class Application;
}
namespace platform::events {
struct Event;
}
class Universal;

class ApplicationMain {
 public:
  static platform::app::Application* app;
  static core::Ref<Universal> universal;
  // Functions without arguments, called at the start of every game reload.
  static core::Ref<core::Array> reloadListeners;

  // Loads the configuration, defines the controls and runs the application;
  // returns the event loop's exit code. Errors propagate to the caller.
  static int main();
  // config: start-up settings overriding window and context attributes, or null.
  static int create(const core::Dynamic& config);
  // The library-style entry: main and create up to the event loop, which the
  // caller then drives (tests step frames on the manual clock). Errors
  // propagate to the caller.
  static void launch(const core::Dynamic& config = core::Dynamic());
  // The attributes create opens the window with: the game's fixed ones, then
  // each start-up setting (config, or null) named like a window attribute or,
  // failing that, like a context attribute.
  static platform::app::WindowAttributes windowAttributes(const core::Dynamic& config);
  static void reloadGame();
  static void uncaughtErrorHandler(platform::events::Event& event);
  // Drops the engine, the root display object and the static references, then
  // the application (and with it GL and SDL).
  static void shutdown();

  static void registerClass();

 private:
  // create up to the event loop.
  static void prepare(const core::Dynamic& config);
  static std::unique_ptr<platform::app::Application> owned_;
};
