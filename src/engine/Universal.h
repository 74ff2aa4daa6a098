#pragma once
// The root display object of the game. It sizes the window and decides the
// asset scale (its screen set-up runs when it is added to the stage and on
// every screen reload), draws the letterbox, builds the engine when preloading
// completes, switches tracing, and forwards the game reload to ApplicationMain.
// The engine builds its display stack inside it; the object owns its letterbox
// shape and refers to the window, which the application owns.

#include <string>

#include "core/Dynamic.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "platform/events/EventDispatcher.h"

namespace platform::app {
class Window;
}

class Universal : public platform::display::Sprite {
  DD_OBJECT(Universal)
 public:
  Universal();

  core::Ref<platform::display::Shape> maskLayer;

  void onAdded(platform::events::Event& event);
  // The screen set-up for windowed or full-screen display.
  void initScreen(bool full);
  static double getDesiredScale(double availableWidth, double availableHeight, int32_t gameWidth, int32_t gameHeight);
  void initServices() {}
  // Builds the engine over this object.
  void preloaderComplete();

  // The ApplicationMain class, set once by ApplicationMain::main.
  static const core::Class* am;
  static platform::app::Window* window;
  static double windowWidth;
  static double windowHeight;
  static double logicalWidth;
  static double logicalHeight;
  // The platform's own trace function, remembered by the first setupTracing:
  // a function of one value that hands its text to the trace logger.
  static core::Dynamic oldTrace;

  static void initWindow(platform::app::Window* w);
  // Tracing on when force is true or release mode is off, else off.
  static void setupTracing(bool force = false);
  static void reloadGame();
  static void addReloadListener(const core::Dynamic& listener);

 private:
  platform::events::ListenerId addedId_ = 0;
};
