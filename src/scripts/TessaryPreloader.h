#pragma once
// The preloader display of the game: it stands on the screen while the asset
// preloader loads, forwards the progress to the root loading record, and when
// loading is complete (and no advertisement holds the hand-off) takes itself
// off the display list and fires onComplete, from which the root display
// object builds the engine. Draws nothing; the root container holds it.

#include "platform/display/Sprite.h"
#include "platform/events/Signal.h"

namespace scripts {

class TessaryPreloader : public platform::display::Sprite {
  DD_OBJECT(TessaryPreloader)
 public:
  // Adds itself to the application's root container.
  TessaryPreloader();

  // Fired once: a second unload (a late adFinished, a call by name) does not
  // build a second engine.
  platform::events::Signal<> onComplete;
  bool adPlaying = false;
  bool ready = false;

  void onUpdate(int loaded, int total);
  void onLoaded();
  void adFinished();
  void unload();

 private:
  bool completed_ = false;
};

}  // namespace scripts
