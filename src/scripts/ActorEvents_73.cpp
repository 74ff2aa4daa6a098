/*
 * Writes two lines of text on the actor from a drawing listener that init adds, using the drawing
 * surface passed as the listener's first argument.
 */
#include "scripts/ActorEvents_73.h"

#include "behavior/Script.h"
#include "graphics/G.h"
#include "models/Actor.h"
#include "scripts/ScriptSupport.h"

namespace scripts {

using com::tessary::graphics::G;

DD_DEFINE_ACTOR_SCRIPT(ActorEvents_73)

void ActorEvents_73::declare(Declaration<Self>&) {}

void ActorEvents_73::init() {
  addWhenDrawingListener(nullptr, bindListener(this, &Self::draw));
}

void ActorEvents_73::draw(core::Args args) {
  if (!enabled(*this) || args.empty()) return;
  G* g = args[0].as<G>();
  if (!g) return;
  useFont(*g, 50);
  g->drawString("take interesting selfies to", 15, 2);
  static const std::string second = "GET LIKES!";
  // Centres the line: an actor 200 wide and text 80 wide give x = 100 - 40 = 60.
  g->drawString(second, actor->getWidth() / 2 - textWidth(*g, second) / 2, 12);
}

}  // namespace scripts
