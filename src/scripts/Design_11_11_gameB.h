#pragma once
// The level scenes' behaviour: puts the game's thumbnails back on the HUD,
// creates the player at the entrance that matches the scene it came from,
// records the scene in "provenienza", takes the mute control and draws the
// bar with the likes and lives in every frame. Its static block gives an
// actor's identifier to the tables keyed by creature.

#include "scripts/ScriptFrame.h"

namespace com::tessary::graphics {
class BitmapWrapper;
}

namespace scripts {

class Design_11_11_gameB : public com::tessary::behavior::SceneScript {
  DD_SCENE_SCRIPT(Design_11_11_gameB)

  double _timer = 0;
  // The thumbnail being placed.
  core::Ref<com::tessary::graphics::BitmapWrapper> _IM;

  // The actor's identifier as a number; 0 for no actor.
  static double _customBlock_GetActorID(com::tessary::models::Actor* actor);

 private:
  void onMute(core::Args);
  void drawBar(core::Args);

  // The bar's texts and the values they were written for, rebuilt only when
  // a value changes.
  std::string likesText_, lifeText_;
  double likesShown_ = 0, lifeShown_ = 0;
};

}  // namespace scripts
