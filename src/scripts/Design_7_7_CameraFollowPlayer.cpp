#include "scripts/Design_7_7_CameraFollowPlayer.h"

#include "engine/Engine.h"
#include "models/Actor.h"
#include "scripts/ScriptSupport.h"

namespace scripts {

DD_DEFINE_ACTOR_SCRIPT(Design_7_7_CameraFollowPlayer)

void Design_7_7_CameraFollowPlayer::declare(Declaration<Self>& d) {
  d.behaviour().attr("X Offset", &Self::_XOffset, 0.0).attr("Y Offset", &Self::_YOffset, 0.0);
}

void Design_7_7_CameraFollowPlayer::init() {
  addWhenUpdatedListener(nullptr, bindListener(this, &Self::follow));
  // The view starts on the player: the world switches off a body outside the
  // view before the first update, and a switched-off player is never updated,
  // so the listener alone would never move the camera to it and a level whose
  // player starts below the first view (the tutorial's) would stand still.
  follow({});
}

void Design_7_7_CameraFollowPlayer::follow(core::Args) {
  if (!enabled(*this)) return;
  com::tessary::Engine::engine->moveCamera(actor->getXCenter() + _XOffset, actor->getYCenter() + _YOffset);
}

}  // namespace scripts
