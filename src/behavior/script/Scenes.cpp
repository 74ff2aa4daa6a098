// Script's scene calls: what the current scene is, finding a scene by name,
// and switching or reloading scenes with transitions.
#include "behavior/Script.h"
#include "core/ClassBuilder.h"
#include "core/Trace.h"
#include "engine/Engine.h"
#include "graphics/transitions/Transition.h"
#include "models/GameModel.h"
#include "models/Scene.h"

namespace com::tessary::behavior {

namespace {
// The current scene, or null before any scene is loaded.
models::Scene* current() {
  // The engine is tested before its scene, so a call made before either exists gives null. The
  // getters below turn that null into 0, an empty string or a null reference.
  return Script::engine ? Script::engine->scene.get() : nullptr;
}
}  // namespace

// Wraps the live scene object itself, so what a script changes through the reference is changed in
// the running scene.
core::Ref<models::Scene> Script::getScene() {
  return core::Ref<models::Scene>(current());
}

// 0 means that there is no scene, the same answer getIDForScene gives for an unknown name.
int32_t Script::getCurrentScene() {
  const models::Scene* s = current();
  return s ? s->ID : 0;
}

// Walks the model's scenes one by one and returns at the first whose name equals sceneName
// exactly, upper and lower case included. Entries that are not a Scene are skipped.
int32_t Script::getIDForScene(const std::string& sceneName) {
  const models::GameModel& model = models::GameModel::get();
  // A model with no scene map takes the same way out as an unknown name: the trace, then 0.
  if (model.scenes)
    for (auto& entry : *model.scenes)
      if (const auto* s = entry.second.as<models::Scene>(); s && s->name == sceneName) return s->ID;
  // Scripts take 0 for "no such scene"; the trace says which name failed.
  DD_TRACE("Scene with name " + sceneName + " doesn't exist.");
  return 0;
}

std::string Script::getCurrentSceneName() {
  const models::Scene* s = current();
  return s ? s->name : std::string();
}

int32_t Script::getSceneWidth() {
  const models::Scene* s = current();
  return s ? s->sceneWidth : 0;
}

int32_t Script::getSceneHeight() {
  const models::Scene* s = current();
  return s ? s->sceneHeight : 0;
}

// Without a scene the answer is 0, so a script must test it before dividing by it.
int32_t Script::getTileWidth() {
  const models::Scene* s = current();
  return s ? s->tileWidth : 0;
}

int32_t Script::getTileHeight() {
  const models::Scene* s = current();
  return s ? s->tileHeight : 0;
}

// The ID goes to the engine unchecked, so a 0 from getIDForScene arrives there as it is. Without
// an engine the call has no effect.
void Script::switchScene(int32_t sceneID, Ref<graphics::transitions::Transition> leave,
                         Ref<graphics::transitions::Transition> enter) {
  if (engine) engine->switchScene(sceneID, std::move(leave), std::move(enter));
}

// A reload is a switch to the ID of the scene already running, so it takes the same path and the
// same transitions as switchScene.
void Script::reloadCurrentScene(Ref<graphics::transitions::Transition> leave,
                                Ref<graphics::transitions::Transition> enter) {
  if (engine) engine->switchScene(getCurrentScene(), std::move(leave), std::move(enter));
}

void script::registerScenes(core::ClassBuilder<Script>& b) {
  using S = Script;
  b.staticMethod("getScene", &S::getScene)
      .staticMethod("getCurrentScene", &S::getCurrentScene)
      .staticMethod("getIDForScene", &S::getIDForScene)
      .staticMethod("getCurrentSceneName", &S::getCurrentSceneName)
      .staticMethod("getSceneWidth", &S::getSceneWidth)
      .staticMethod("getSceneHeight", &S::getSceneHeight)
      .staticMethod("getTileWidth", &S::getTileWidth)
      .staticMethod("getTileHeight", &S::getTileHeight)
      .staticMethod("switchScene", &S::switchScene)
      .staticMethod("reloadCurrentScene", &S::reloadCurrentScene);
}

}  // namespace com::tessary::behavior
