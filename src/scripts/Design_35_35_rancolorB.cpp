/*
 * Gives a creature its tint in init, from an index looked up in a game map by creature key. On a
 * miss the index is drawn at random and stored; on a hit it is read back, so the creature returns
 * in the same colour. Both paths end in applyTint.
 */
#include "scripts/Design_35_35_rancolorB.h"

#include "behavior/Script.h"
#include "models/Actor.h"
#include "platform/display/ColorMatrixFilter.h"
#include "scripts/ScriptSupport.h"

namespace scripts {

DD_DEFINE_ACTOR_SCRIPT(Design_35_35_rancolorB)

void Design_35_35_rancolorB::declare(Declaration<Self>& d) {
  d.behaviour().attr("ran", &Self::_ran, 0.0).attr("col", &Self::_col, int32_t{0});
}

void Design_35_35_rancolorB::init() {
  actor->makeAlwaysSimulate(true);
  const std::string key = creatureKey(*actor);
  // Without the map the choice is made anew and remembered nowhere.
  core::StringMap* chosen = gameMap("colorMAP");
  if (!chosen || !chosen->exists(key)) {
    _ran = randomInt(0, 8);
    _col = TINTS[static_cast<int32_t>(_ran)];
    applyTint();
    if (chosen) chosen->set(key, Dynamic(_ran));
    return;
  }
  _ran = asNumber(chosen->get(key));
  // A stored 4 gives 0x3366FF; a number that matches no index leaves _col as it was.
  for (int32_t i = 0; i < 9; ++i)
    if (_ran == i) _col = TINTS[i];
  applyTint();
}

void Design_35_35_rancolorB::applyTint() {
  auto filters = core::make<core::Array>();
  filters->push(Dynamic(createTintFilter(_col, 1)));
  actor->setFilter(filters.get());
}

}  // namespace scripts
