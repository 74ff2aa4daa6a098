/*
 * Gives the scripts shared readings of values and game attributes, text drawing helpers and the
 * steps of a walking creature. Attribute reads go through gameAttribute, so a missing engine or
 * attribute map reads as null instead of failing. The patrol functions keep no state: the caller
 * owns anchor, distance and direction and must pass the same variables in every step.
 */
#include "scripts/ScriptSupport.h"

#include <cmath>

#include "behavior/Behavior.h"
#include "behavior/Script.h"
#include "engine/Engine.h"
#include "graphics/G.h"
#include "graphics/fonts/BitmapFont.h"
#include "models/Font.h"
#include "models/GameModel.h"
#include "models/Scene.h"
#include "models/Actor.h"
#include "models/actor/ActorType.h"
#include "models/actor/Group.h"
#include "scripts/Design_11_11_gameB.h"
#include "utils/motion/Easing.h"

namespace scripts {

using com::tessary::Engine;

bool isTrue(const Dynamic& value) {
  if (value.isBool()) return value.toBool();
  return value.isString() && value.asString() == "true";
}

bool actorFlag(const Actor& actor, const std::string& name) {
  return isTrue(actor.getActorValue(name));
}

// The result refers either into value or into storage, so both must outlive its use. The string
// case avoids a copy and leaves storage untouched.
const std::string& textOf(const Dynamic& value, std::string& storage) {
  if (value.isString()) return value.asString();
  storage = value.toString();
  return storage;
}

bool keyDown(const Dynamic& control) {
  std::string storage;
  return Script::isKeyDown(textOf(control, storage));
}

bool keyPressed(const Dynamic& control) {
  std::string storage;
  return Script::isKeyPressed(textOf(control, storage));
}

bool enabled(const Script& script) {
  return script.wrapper && script.wrapper->enabled;
}

Dynamic gameAttribute(const std::string& name) {
  Engine* e = Engine::engine.get();
  return e && e->gameAttributes ? e->gameAttributes->get(name) : Dynamic();
}

double gameNumber(const std::string& name) {
  return Script::asNumber(gameAttribute(name));
}

void storeGameAttribute(const std::string& name, Dynamic value) {
  Engine* e = Engine::engine.get();
  // Without an engine or attribute map the write is dropped silently.
  if (e && e->gameAttributes) e->gameAttributes->set(name, std::move(value));
}

// The pointer owns nothing: the temporary Dynamic is gone on return, so the list lives only as
// long as another holder, such as the attribute map, keeps it.
core::Array* gameList(const std::string& name) {
  return gameAttribute(name).as<core::Array>();
}

core::StringMap* gameMap(const std::string& name) {
  return gameAttribute(name).as<core::StringMap>();
}

std::string numberText(double value) {
  return core::numberToString(value);
}

std::string creatureKey(Actor& actor) {
  std::string key = actor.getType() ? actor.getType()->toString() : std::string("null");
  key += numberText(Design_11_11_gameB::_customBlock_GetActorID(&actor));
  key += Script::getCurrentSceneName();
  return key;
}

int32_t sceneIdOfEntry(int32_t k) {
  const auto& scenes = com::tessary::models::GameModel::get().scenes;
  const auto* scene = scenes ? scenes->get(k).as<com::tessary::models::Scene>() : nullptr;
  return scene ? scene->getID() : k;
}

void toggleSound() {
  const bool on = gameAttribute("SOUND").toBool();
  storeGameAttribute("SOUND", Dynamic(!on));
  Script::setVolumeForAllSounds(on ? 0 : 1);
}

double textWidth(const com::tessary::graphics::G& g, std::string_view text) {
  const com::tessary::models::Font* font = g.font.get();
  if (!font || !font->font) return 0;
  return font->font->getTextWidth(text, font->letterSpacing) / Engine::SCALE;
}

void useFont(com::tessary::graphics::G& g, int32_t fontID) {
  g.setFont(Script::getFont(fontID));
}

void faceLeft(Actor& actor) {
  actor.growTo(-1, 1, 0, com::tessary::utils::motion::Easing::linear);
}

void faceRight(Actor& actor) {
  actor.growTo(1, 1, 0, com::tessary::utils::motion::Easing::linear);
}

}  // namespace scripts

namespace scripts {

double tileColumn(const Actor& actor) {
  // Adding 0.5 before the floor rounds to the nearest column, halves upward: with tiles 32 wide, x
  // 47 gives column 1 and x 48 gives column 2.
  return core::truncToInt(std::floor(actor.getX() / Script::getTileWidth() + 0.5));
}

double tileRow(const Actor& actor) {
  return core::truncToInt(std::floor(actor.getY() / Script::getTileHeight() + 0.5));
}

Dynamic findPlayer(const Dynamic& current) {
  Dynamic found = current;
  auto players = Script::getActorGroup(0);
  if (!players || !players->list) return found;
  for (size_t i = 0; i < players->list->size(); ++i) {
    const Dynamic& entry = (*players->list)[i];
    const Actor* a = entry.as<Actor>();
    if (a && !a->dead && !a->recycled) found = entry;
  }
  return found;
}

// The left branch does not write goingDX, so the caller must pass it in as false; patrolStep
// relies on it to choose the turn.
void patrolStart(Actor& creature, double speed, bool& goingDX) {
  if (creature.getXCenter() > Script::getSceneWidth() * 0.5) {
    faceLeft(creature);
    creature.setXVelocity(-speed);
  } else {
    creature.setXVelocity(speed);
    goingDX = true;
  }
}

// Moving the anchor by distance keeps the creature from turning again at once. With startX 10 and
// distance 3, walking right, column 13 is still allowed; column 14 gives dist 4, so startX becomes
// 13 and it turns left. The next step measures 1, and the turn back comes at column 9, which sets
// startX to 10 again.
void patrolStep(Actor& creature, double& startX, double& dist, double distance, bool& goingDX, double speed) {
  dist = std::abs(tileColumn(creature) - startX);
  if (!(dist > distance)) return;
  creature.setXVelocity(0);
  if (goingDX) {
    startX += distance;
    goingDX = false;
    faceLeft(creature);
    creature.setXVelocity(-speed);
  } else {
    startX -= distance;
    goingDX = true;
    faceRight(creature);
    creature.setXVelocity(speed);
  }
}

bool playerInSight(const Actor& creature, const Actor& player, double reach, bool horizontalFirst, double& xdist) {
  auto horizontal = [&] {
    xdist = std::abs(player.getXCenter() - creature.getXCenter());
    return xdist < reach;
  };
  // The feet must lie below the creature's top and less than 1 pixel below its bottom. For a
  // creature at y 100 with height 32, feet at 132, on the same ground, pass, while 100 and 133 do
  // not.
  auto vertical = [&] {
    const double feet = player.getY() + player.getHeight();
    return feet > creature.getY() && creature.getY() + creature.getHeight() + 1 > feet;
  };
  // The second test is skipped when the first fails, so with the vertical test first, xdist can
  // keep its old value.
  return horizontalFirst ? horizontal() && vertical() : vertical() && horizontal();
}

}  // namespace scripts
