#pragma once
// What the engine core calls of the game data, answered by the data loader,
// the game model, the sound channels and the animation clock. Scene building
// stays with the scene work (the empty scene until then). Install once at
// start-up; it holds no state.

#include "engine/seams/GameDataSeam.h"

namespace com::tessary {

class GameDataHooks : public seams::GameDataSeam {
 public:
  // Installs the process-wide instance in place of the empty default.
  static void install();

  void dataGet() override;
  void gameModelGet() override;
  void loadScenes() override;
  std::vector<int32_t> activeAtlasIDs() override;
  core::Ref<core::StringMap> defaultAttributes() override;
  void reloadScaledResources() override;
  core::Ref<core::Object> newChannel(Engine& engine, int32_t channelNum) override;
  core::Ref<core::Object> currentClip(core::Object& channel) override;
  void clearCurrentSound(core::Object& channel) override;
  void resetFont() override;
  void resetGameModel() override;
  void resetSoundChannel() override;
  void resetAnimation() override;
  void resetData() override;
  void updateAnimations(double elapsed) override;
};

}  // namespace com::tessary
