#pragma once
// The title screen: starts the title music, sets up the game state of a new
// game, draws the page with its blinking prompt every frame, and starts a
// game on "start" and switches all sound off and on with "mute".

#include "scripts/ScriptFrame.h"

namespace platform::display {
class BitmapData;
}
namespace com::tessary::graphics {
class BitmapWrapper;
}

namespace scripts {

class SceneEvents_3 : public com::tessary::behavior::SceneScript {
  DD_SCENE_SCRIPT(SceneEvents_3)

  core::Ref<com::tessary::graphics::BitmapWrapper> _IM;
  double _counter = 0;
  double _Ycounter = 0;
  double _Ycorr = 0;
  // The prompt is drawn while true; flips every 500 ms.
  bool _draw = false;

 private:
  void blink(core::Args);
  void draw(core::Args);
  void onStart(core::Args);
  void onMute(core::Args);
};

}  // namespace scripts
