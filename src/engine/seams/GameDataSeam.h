#pragma once
// What the engine core calls of the game data loader, the game model, scene
// building and the sound channels. The default is the empty scene: no data,
// no scenes, no atlases, no default attributes and 32 silent channels.

#include <cstdint>
#include <vector>

#include "core/Maps.h"

namespace com::tessary {
class Engine;
}

namespace com::tessary::seams {

class GameDataSeam {
 public:
  virtual ~GameDataSeam() = default;

  // Data.get: loads the game data files on the first call.
  virtual void dataGet() {}
  // GameModel.get, then its loadScenes.
  virtual void gameModelGet() {}
  virtual void loadScenes() {}
  // Identifiers of the game model's atlases marked active.
  virtual std::vector<int32_t> activeAtlasIDs() { return {}; }
  // The game model's default attributes (shared values), or null.
  virtual core::Ref<core::StringMap> defaultAttributes() { return nullptr; }

  // Builds the scene into the engine after the engine replaced its per-scene
  // fields. Returns false when no scene has that identifier.
  virtual bool buildScene(Engine& engine, int32_t sceneID);
  // Tears the current scene down (scene switch).
  virtual void cleanup(Engine& engine) { (void)engine; }
  virtual void reloadScaledResources() {}

  // A new sound channel bound to the engine and its number.
  virtual core::Ref<core::Object> newChannel(Engine& engine, int32_t channelNum);
  // The sound last started on the channel (a Sound resource) or null.
  virtual core::Ref<core::Object> currentClip(core::Object& channel) { return (void)channel, nullptr; }
  // Lets go of the channel's playing handle.
  virtual void clearCurrentSound(core::Object& channel) { (void)channel; }

  // Static resets of the game reload, in their order there.
  virtual void resetFont() {}
  virtual void resetGameModel() {}
  virtual void resetSoundChannel() {}
  virtual void resetAnimation() {}
  virtual void resetData() {}

  // Animation.updateAll of one logic step.
  virtual void updateAnimations(double elapsed) { (void)elapsed; }
};

}  // namespace com::tessary::seams
