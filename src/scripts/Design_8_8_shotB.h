#pragma once
// The player's selfie shot: on "shot" while standing, freezes the player,
// opens a selfie region beside it and 20 ms later scores every creature in it
// that was never photographed, with like particles, sounds and a framed
// thumbnail pinned to the HUD and kept in "IMlist". Also keeps the player 10
// pixels inside the scene's left and right edges.

#include "behavior/ActorScript.h"
#include "scripts/ScriptFrame.h"
#include "scripts/ScriptSupport.h"

namespace platform::display {
class BitmapData;
}
namespace com::tessary::graphics {
class BitmapWrapper;
}

namespace scripts {

class Design_8_8_shotB : public com::tessary::behavior::ActorScript {
  DD_ACTOR_SCRIPT(Design_8_8_shotB)

  // A new shot may start.
  bool _abi = false;
  // The framed photo and the thumbnail of the latest selfie.
  core::Ref<platform::display::BitmapData> _SCSHO;
  core::Ref<com::tessary::graphics::BitmapWrapper> _IM;
  double _counter = 0;
  double _distX = 0;
  double _distY = 0;
  double _distance = 0;
  double _direction = 0;
  // Likes and new creatures of the current shot.
  double _like = 0;
  double _lenght = 0;
  double _actorINregionCounter = 0;

  // The likes one newly photographed creature of that type adds.
  static double likesOf(const Actor& creature);

 private:
  void onShot(core::Args);
  void evaluate(core::Args);
  void endShot(core::Args);
  void keepInside(core::Args);
  void takeThumbnail();

  Arguments message_;
};

}  // namespace scripts
