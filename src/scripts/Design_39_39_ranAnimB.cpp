/*
 * Picks the creature's animation in init, reusing the number stored under its key or drawing and
 * storing a new one.
 */
#include "scripts/Design_39_39_ranAnimB.h"

#include "behavior/Script.h"
#include "models/Actor.h"
#include "scripts/ScriptSupport.h"

namespace scripts {

DD_DEFINE_ACTOR_SCRIPT(Design_39_39_ranAnimB)

void Design_39_39_ranAnimB::declare(Declaration<Self>& d) {
  d.behaviour().attr("ran", &Self::_ran, 0.0);
}

void Design_39_39_ranAnimB::init() {
  actor->makeAlwaysSimulate(true);
  const std::string key = creatureKey(*actor);
  // Design_35_35_rancolorB keeps its tint index in this same map, also under creatureKey.
  core::StringMap* chosen = gameMap("colorMAP");
  if (chosen && chosen->exists(key)) {
    actor->setAnimation(chosen->get(key).toString());
    return;
  }
  _ran = randomInt(1, 6);
  if (chosen) chosen->set(key, Dynamic(_ran));
  // Animations are named by number, so 3 selects "3".
  actor->setAnimation(numberText(_ran));
}

}  // namespace scripts
