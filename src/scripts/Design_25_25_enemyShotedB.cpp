/*
 * Keeps the actor's flag in step with a shared map in which "no" marks a photographed creature and
 * "ok" one still new. init reads or creates the entry, and the event updates both.
 */
#include "scripts/Design_25_25_enemyShotedB.h"

#include "models/Actor.h"
#include "scripts/ScriptSupport.h"

namespace scripts {

DD_DEFINE_ACTOR_SCRIPT(Design_25_25_enemyShotedB)

void Design_25_25_enemyShotedB::declare(Declaration<Self>& d) {
  d.behaviour()
      .attr("beccato", &Self::_beccato, false)
      .method("_customEvent_beccato", &Self::_customEvent_beccato);
}

void Design_25_25_enemyShotedB::init() {
  actor->makeAlwaysSimulate(true);
  // Without the map nothing is remembered and the creature counts as new.
  core::StringMap* seen = gameMap("enemyMAP");
  if (!seen) return;
  const std::string key = creatureKey(*actor);
  if (seen->exists(key)) {
    if (seen->get(key).toString() == "no") _beccato = true;
  } else {
    seen->set(key, Dynamic("ok"));
  }
}

void Design_25_25_enemyShotedB::_customEvent_beccato() {
  if (_beccato) return;
  // Set even when the map is missing; the flag then lasts only as long as this script object.
  _beccato = true;
  if (core::StringMap* seen = gameMap("enemyMAP")) seen->set(creatureKey(*actor), Dynamic("no"));
}

}  // namespace scripts
