#pragma once
// The game-over screen: lays the game's selfie thumbnails out in a grid of
// seven columns on the HUD, and from three seconds on shows the likes the
// life was worth with a blinking prompt and takes any key back to the title.

#include "scripts/ScriptFrame.h"

namespace com::tessary::graphics {
class BitmapWrapper;
}

namespace scripts {

class SceneEvents_2 : public com::tessary::behavior::SceneScript {
  DD_SCENE_SCRIPT(SceneEvents_2)

  // The thumbnail being placed.
  core::Ref<com::tessary::graphics::BitmapWrapper> _IM;
  // Column (0 to 6) and row of the next thumbnail; row plus one.
  double _counter = 0;
  double _Ycounter = 0;
  double _Ycorr = 0;
  // True from the 3-second point on: the worth is shown, keys are taken.
  bool _draw = false;
  // The prompt is drawn while true.
  bool _draw2 = false;

 private:
  void showWorth(core::Args);
  void onAnyKey(core::Args);
  void draw(core::Args);
  void blink(core::Args);

  // The worth line and the score it was written for.
  std::string worthText_;
  double worthScore_ = 0;
};

}  // namespace scripts
