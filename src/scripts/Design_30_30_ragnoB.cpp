/*
 * Moves the spider down and up its thread with a chain of timers. A periodic timer calls descend,
 * which schedules climb, which schedules rest; the 2000 ms delays match the two-second moves. The
 * thread is drawn separately, from the actor's current height.
 */
#include "scripts/Design_30_30_ragnoB.h"

#include "behavior/Script.h"
#include "graphics/G.h"
#include "models/Actor.h"
#include "scripts/ScriptSupport.h"
#include "utils/motion/Easing.h"

namespace scripts {

using com::tessary::graphics::G;
using com::tessary::utils::motion::Easing;

DD_DEFINE_ACTOR_SCRIPT(Design_30_30_ragnoB)

void Design_30_30_ragnoB::declare(Declaration<Self>& d) {
  d.behaviour().attr("xx", &Self::_xx, 0.0).attr("yy", &Self::_yy, 0.0).attr("dist", &Self::_dist, 0.0);
}

void Design_30_30_ragnoB::init() {
  _xx = actor->getX();
  _yy = actor->getY();
  // The interval is drawn once per spider. Even 5 seconds outlast the 4 of a full trip, so trips
  // don't overlap.
  runPeriodically(randomInt(5, 8) * 1000, bindListener(this, &Self::descend), &*actor);
  addWhenDrawingListener(nullptr, bindListener(this, &Self::drawThread));
}

void Design_30_30_ragnoB::descend(core::Args) {
  if (!enabled(*this)) return;
  actor->setAnimation("Animation 0");
  actor->moveBy(0, _dist, 2, com::tessary::utils::motion::Easing::linear);
  runLater(2000, bindListener(this, &Self::climb), &*actor);
}

void Design_30_30_ragnoB::climb(core::Args) {
  actor->moveTo(_xx, _yy, 2, com::tessary::utils::motion::Easing::linear);
  runLater(2000, bindListener(this, &Self::rest), &*actor);
}

void Design_30_30_ragnoB::rest(core::Args) {
  actor->setAnimation("Animation 1");
}

void Design_30_30_ragnoB::drawThread(core::Args args) {
  if (!enabled(*this) || args.empty()) return;
  G* g = args[0].as<G>();
  if (!g) return;
  g->strokeSize = 1;
  g->strokeColor = 0x333333;
  // Coordinates are relative to the actor: lowered by 40 pixels, the line ends at y = -40.
  g->drawLine(6, 1, 6, _yy - actor->getY());
}

}  // namespace scripts
