/*
 * Runs the player's selfie as a timed sequence and keeps the player within the scene. onShot locks
 * further shots through _abi, stops the player and opens a region; evaluate reads that region 20
 * ms later, scores new creatures and takes the thumbnail; endShot unlocks 200 ms after that. The
 * count and likes of the current shot live in fields because they pass between these calls.
 * keepInside runs on its own in the updates.
 */
#include "scripts/Design_8_8_shotB.h"

#include "behavior/Script.h"
#include "behavior/TimedTask.h"
#include "engine/Config.h"
#include "graphics/BitmapWrapper.h"
#include "models/Actor.h"
#include "models/Region.h"
#include "models/actor/ActorType.h"
#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "utils/motion/Easing.h"

namespace scripts {

using com::tessary::Config;
using com::tessary::graphics::BitmapWrapper;
using com::tessary::models::Region;

DD_DEFINE_ACTOR_SCRIPT(Design_8_8_shotB)

void Design_8_8_shotB::declare(Declaration<Self>& d) {
  d.behaviour()
      .attr("abi", &Self::_abi, true)
      .attr("SCSHO", &Self::_SCSHO)
      .attr("IM", &Self::_IM)
      .attr("counter", &Self::_counter, 0.0)
      .attr("distX", &Self::_distX, 0.0)
      .attr("distY", &Self::_distY, 0.0)
      .attr("distance", &Self::_distance, 0.0)
      .attr("direction", &Self::_direction, 0.0)
      .attr("like", &Self::_like, 0.0)
      .attr("lenght", &Self::_lenght, 0.0)
      .attr("actorINregionCounter", &Self::_actorINregionCounter, 0.0);
}

void Design_8_8_shotB::init() {
  _counter = 0;
  addKeyStateListener("shot", bindListener(this, &Self::onShot));
  addWhenUpdatedListener(nullptr, bindListener(this, &Self::keepInside));
}

double Design_8_8_shotB::likesOf(const Actor& creature) {
  // Compared in this order, each on its own; an actor has one type, so at
  // most one adds.
  static constexpr struct {
    int32_t type;
    double likes;
  } table[] = {{37, 2}, {24, 6}, {26, 10}, {28, 16}, {39, 3}, {35, 8},
               {21, 1}, {42, 4}, {67, 14}, {46, 4}, {48, 6}};
  double likes = 0;
  for (const auto& row : table) {
    auto type = getActorType(row.type);
    // A type that can't be found is skipped, so it never matches.
    if (type && creature.getType() == type) likes += row.likes;
  }
  return likes;
}

void Design_8_8_shotB::onShot(core::Args args) {
  // Only a true first argument starts a shot, and a locked or disabled behaviour ignores it.
  if (!enabled(*this) || args.empty() || !args[0].toBool() || !_abi) return;
  Actor& player = *actor;
  if (!actorFlag(player, names::onGround)) return;
  _abi = false;
  _like = 0;
  _actorINregionCounter = 0;
  player.setXVelocity(0);
  // Zeroing the speed alone would let the player walk on; the walking behaviour's limit stays 0
  // until endShot restores it.
  player.say(names::walking, names::maxWalkSpeed, message_(0));
  const double x = player.getX(), y = player.getY();
  const double w = player.getWidth(), h = player.getHeight();
  // For a player of 16 by 24 the region measures 28 by 49 and starts 12 above the player's top.
  createBoxRegion(x + 1, y - 12, 2 * w - 4, 2 * h + 1);
  runLater(20, bindListener(this, &Self::evaluate), &player);
}

void Design_8_8_shotB::evaluate(core::Args) {
  Actor& player = *actor;
  // Relies on no other region being created since onShot.
  Region* region = getLastCreatedRegion();
  // A missing region counts as an empty one, so the sequence still reaches endShot and the lock is
  // released.
  core::Ref<core::Array> inside = region ? getActorsInRegion(region) : core::make<core::Array>();
  for (size_t i = 0; i < inside->size(); ++i) {
    Actor* creature = (*inside)[i].as<Actor>();
    if (!creature || creature->dead || !creature->hasBehavior(names::enemyShotedB)) continue;
    // A creature caught in an earlier selfie counts neither as new nor for likes.
    if (creature->getValue(names::enemyShotedB, "_beccato").toBool()) continue;
    _actorINregionCounter += 1;
    creature->say(names::enemyShotedB, names::beccato, message_());
    _like += likesOf(*creature);
  }
  if (region) removeRegion(region->getID());
  if (_actorINregionCounter != 0) {
    // The random pose has to be set before takeThumbnail captures the screen; "shot" replaces it
    // right afterwards.
    player.say(names::animationManager, names::loopAnim,
               message_("shot" + numberText(randomInt(2, 6)), "Shoot"));
    const int32_t n = core::truncToInt(_like);
    // One particle per like: a creature of type 24 and one of type 21 give 6 + 1 = 7 particles and
    // 7 points.
    for (int32_t i = 0; i < n; ++i) createRecycledActor(getActorType(75), player.getX() + 4, player.getY() - 9, FRONT);
    playSound(getSound(77));
    storeGameAttribute("score", Dynamic(gameNumber("score") + _like));
    player.enableActorDrawing();
    takeThumbnail();
  } else {
    createRecycledActor(getActorType(71), player.getX() + 2, player.getY() - 23, FRONT);
  }
  player.say(names::animationManager, names::loopAnim, message_("shot", "Shoot"));
  playSound(getSound(70));
  runLater(200, bindListener(this, &Self::endShot), &player);
}

void Design_8_8_shotB::takeThumbnail() {
  Actor& player = *actor;
  const double g = Config::gameScale;
  const double w = player.getWidth(), h = player.getHeight();
  // Sizes are scaled to captured pixels by gameScale: a width of 16 at scale 2 gives (2 * 16 + 5)
  // * 2 = 74.
  _SCSHO = newImage(core::truncToInt((2 * w + 5) * g), core::truncToInt((2 * h + 5) * g));
  fillImage(_SCSHO, 0xFFFFFF);
  const double sx = player.getScreenX(), sy = player.getScreenY();
  auto photo = getSubImage(captureScreenshot(), core::truncToInt((sx + 1) * g), core::truncToInt((sy - 14) * g),
                           core::truncToInt((2 * w + 3) * g), core::truncToInt((2 * h + 3) * g));
  drawImageOnImage(photo, _SCSHO, 3, 3, Dynamic(10));
  _IM = core::make<BitmapWrapper>(core::make<platform::display::Bitmap>(_SCSHO));
  growImageTo(_IM, 0.33, 0.33, 0, com::tessary::utils::motion::Easing::linear);
  if (core::Array* list = gameList("IMlist")) list->push(Dynamic(_IM));
  const double slot = gameNumber("ShotCounter");
  // Thumbnails sit 6 apart on the HUD: slot 0 lands at x = 1, slot 29 at 175, and then the counter
  // wraps to 0.
  _counter = slot * 6;
  attachImageToHUD(_IM, core::truncToInt(_counter + 1), 1);
  const double next = slot + 1;
  storeGameAttribute("ShotCounter", Dynamic(next == 30 ? 0.0 : next));
}

void Design_8_8_shotB::endShot(core::Args) {
  // Nothing else here sets _abi again, so this call must follow each shot that starts.
  _abi = true;
  // 10 is the player's top walking speed in the game's data (the tourist's
  // "Walking"): the end of the shot sets that speed again.
  actor->say(names::walking, names::maxWalkSpeed, message_(10));
  actor->say(names::animationManager, names::clearAnimCat, message_("Shoot"));
}

void Design_8_8_shotB::keepInside(core::Args) {
  if (!enabled(*this)) return;
  Actor& player = *actor;
  const double w = player.getWidth();
  if (player.getX() < 10) {
    player.setXVelocity(0);
    player.setX(10);
  }
  const double sceneWidth = getSceneWidth();
  if (player.getX() + w > sceneWidth - 10) {
    player.setXVelocity(0);
    // The right edge counts the player's width: in a scene of 640 a player 16 wide stops at x =
    // 614.
    player.setX(sceneWidth - 10 - w);
  }
}

}  // namespace scripts
