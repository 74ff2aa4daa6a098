/*
 * Sets a level scene up in init and then redraws its top bar from a drawing listener. The set-up
 * replays the stored images onto the HUD with "ShotCounter" as the slot number, and places the
 * player by comparing the current scene with the one recorded before it. The bar reads its numbers
 * from game attributes, so other scripts change it just by storing new values.
 */
#include "scripts/Design_11_11_gameB.h"

#include "behavior/Script.h"
#include "engine/Engine.h"
#include "models/scene/layers/RegularLayer.h"
#include "graphics/BitmapWrapper.h"
#include "graphics/G.h"
#include "models/Actor.h"
#include "scripts/ScriptSupport.h"

namespace scripts {

using com::tessary::Engine;
using com::tessary::graphics::BitmapWrapper;
using com::tessary::graphics::G;

DD_DEFINE_SCENE_SCRIPT(Design_11_11_gameB)

void Design_11_11_gameB::declare(Declaration<Self>& d) {
  d.attr("timer", &Self::_timer, 0.0)
      .attr("IM", &Self::_IM)
      .staticMethod("_customBlock_GetActorID", &Self::_customBlock_GetActorID);
}

double Design_11_11_gameB::_customBlock_GetActorID(com::tessary::models::Actor* actor) {
  return actor ? actor->ID : 0;
}

namespace {
// The level whose left entrance is reached from the scene before it.
struct Entrance {
  const char* scene;
  const char* from;
};
constexpr Entrance kEntrances[] = {{"2", "tut"}, {"3", "2"}, {"4", "3"}};
}  // namespace

void Design_11_11_gameB::init() {
  // Restarts the slots at the left edge; the loop leaves the counter at the next free slot.
  storeGameAttribute("ShotCounter", Dynamic(0));
  if (core::Array* list = gameList("IMlist")) {
    const int32_t n = list->get_length();
    for (int32_t i = 0; i < n; ++i) {
      _IM = list->get(i).asRef<BitmapWrapper>();
      attachImageToHUD(_IM, core::truncToInt(gameNumber("ShotCounter") * 6), 1);
      const double next = gameNumber("ShotCounter") + 1;
      // Slots are 6 pixels apart and wrap after 30: slot 29 sits at x = 174, and the next image
      // goes back to x = 0.
      storeGameAttribute("ShotCounter", Dynamic(next == 30 ? 0.0 : next));
    }
  }
  const std::string scene = getCurrentSceneName();
  const Dynamic from = gameAttribute("provenienza");
  // A missing "provenienza" matches no scene and gives the right entrance.
  const std::string previous = from.isNull() ? std::string() : from.toString();
  for (const Entrance& e : kEntrances) {
    if (scene != e.scene) continue;
    // Entering "3" from "2" gives x = 77; entering it from "4" gives 1933. A scene outside the
    // table gets no player here.
    const double x = !from.isNull() && previous == e.from ? 77 : 1933;
    createRecycledActor(getActorType(0), x, 281, FRONT);
  }
  // Must follow the entrance choice, which would otherwise find this scene's own name as the
  // previous one.
  storeGameAttribute("provenienza", Dynamic(scene));
  addKeyStateListener("mute", bindListener(this, &Self::onMute));
  addWhenDrawingListener(nullptr, bindListener(this, &Self::drawBar));
}

void Design_11_11_gameB::onMute(core::Args args) {
  if (!enabled(*this) || args.empty() || !args[0].toBool()) return;
  toggleSound();
}

void Design_11_11_gameB::drawBar(core::Args args) {
  if (!enabled(*this) || args.empty()) return;
  G* g = args[0].as<G>();
  if (!g) return;
  setDrawingLayer(SceneLayer(Engine::engine->getLayerById(6, true)));
  const double screenWidth = getScreenWidth();
  const double tileHeight = getTileHeight();
  g->fillColor = 0xFFFFFF;
  // One pixel taller than the blue fill drawn over it, which leaves a white line along the bottom.
  g->fillRect(0, 0, screenWidth, tileHeight + 1);
  g->fillColor = 0x0000FF;
  g->fillRect(0, 0, screenWidth, tileHeight);
  useFont(*g, 50);
  const double score = gameNumber("score");
  // The empty text forces the first build, since a score of 0 already equals the initial
  // likesShown_.
  if (likesText_.empty() || score != likesShown_) {
    likesShown_ = score;
    likesText_ = "LIKES: " + numberText(score) + " ";
  }
  g->drawString(likesText_, (screenWidth - 10) - textWidth(*g, likesText_), 4);
  const double life = gameNumber("life");
  if (lifeText_.empty() || life != lifeShown_) {
    lifeShown_ = life;
    lifeText_ = "LIFE: " + numberText(life);
  }
  // Keeps the right end of the text 96 pixels past the centre, however long the number is.
  g->drawString(lifeText_, (screenWidth / 2 + 96) - textWidth(*g, lifeText_), 4);
}

}  // namespace scripts
