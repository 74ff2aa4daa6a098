/*
 * Answers the engine core's calls about game data by passing each one to the class behind it: the
 * data loader, the game model, the fonts, the sound channels or the animations. After install has
 * run, the calls arrive through the seam interface. Sound channels cross it as plain core::Object,
 * so the methods that take one back must cast it first.
 */
#include "engine/GameDataHooks.h"

#include "engine/Data.h"
#include "engine/seams/Seams.h"
#include "models/Atlas.h"
#include "models/Font.h"
#include "models/GameModel.h"
#include "models/Sound.h"
#include "models/SoundChannel.h"
#include "models/actor/Animation.h"

namespace com::tessary {

// The instance is a function-local static: the pointer given to the seam stays valid until the
// program exits, and a repeated call passes the same object.
void GameDataHooks::install() {
  static GameDataHooks hooks;
  seams::install(&hooks);
}

void GameDataHooks::dataGet() { Data::get(); }
void GameDataHooks::gameModelGet() { models::GameModel::get(); }
void GameDataHooks::loadScenes() { models::GameModel::get().loadScenes(); }

std::vector<int32_t> GameDataHooks::activeAtlasIDs() {
  std::vector<int32_t> out;
  // Entries that hold no atlas, or an inactive one, are skipped.
  for (auto& entry : *models::GameModel::get().atlases)
    if (auto* atlas = entry.second.as<models::Atlas>(); atlas && atlas->active) out.push_back(atlas->ID);
  return out;
}

core::Ref<core::StringMap> GameDataHooks::defaultAttributes() { return models::GameModel::get().gameAttributes; }

void GameDataHooks::reloadScaledResources() {
  // Without a loader instance there is nothing to reload and the call does nothing.
  if (Data::instance) Data::instance->reloadScaledResources();
}

core::Ref<core::Object> GameDataHooks::newChannel(Engine& engine, int32_t channelNum) {
  return core::make<models::SoundChannel>(&engine, channelNum);
}

core::Ref<core::Object> GameDataHooks::currentClip(core::Object& channel) {
  // An object that is not a sound channel gives null.
  auto* c = dynamic_cast<models::SoundChannel*>(&channel);
  return c ? core::Ref<core::Object>(c->currentClip) : nullptr;
}

void GameDataHooks::clearCurrentSound(core::Object& channel) {
  if (auto* c = dynamic_cast<models::SoundChannel*>(&channel)) c->currentSound = nullptr;
}

void GameDataHooks::resetFont() { models::Font::resetStatics(); }
void GameDataHooks::resetGameModel() { models::GameModel::resetStatics(); }
void GameDataHooks::resetSoundChannel() { models::SoundChannel::resetStatics(); }
void GameDataHooks::resetAnimation() { models::actor::Animation::resetStatics(); }
void GameDataHooks::resetData() { Data::resetStatics(); }
void GameDataHooks::updateAnimations(double elapsed) { models::actor::Animation::updateAll(elapsed); }

}  // namespace com::tessary
