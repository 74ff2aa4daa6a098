#pragma once
// The player's lives: a contact with a group-6 creature costs a life with a
// stun, a throw-back and two seconds of blinking protection; the last life
// silences the music and leads to the game-over scene. Lives are kept in
// the game attribute "life".

#include "behavior/ActorScript.h"
#include "scripts/ScriptFrame.h"
#include "scripts/ScriptSupport.h"

namespace scripts {

class Design_24_24_playerLIFEB : public com::tessary::behavior::ActorScript {
  DD_ACTOR_SCRIPT(Design_24_24_playerLIFEB)

  // Kept for the game data; the lives are the game attribute.
  double _life = 0;
  // A contact has been taken; contacts are ignored while true.
  bool _coll = false;
  // Blinking is on; contacts are ignored while true.
  bool _lamp = false;
  // The blink phase: the player is drawn while true.
  bool _visible = false;

 private:
  void hit(core::Args);
  void blink(core::Args);
  void stunEnd(core::Args);
  void protectionEnd(core::Args);
  // The switch to the game-over scene. A switch asked for while a transition
  // runs would be dropped, so it waits for the transition step by step.
  void gameOver(core::Args);

  Arguments message_;
};

}  // namespace scripts
