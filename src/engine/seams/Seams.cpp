#include "engine/seams/Seams.h"

#include "core/Array.h"
#include "engine/Engine.h"

#ifdef DD_ENGINE_WITH_PLATFORM
#include "utils/Utils.h"
#endif
#include "utils/motion/TweenManager.h"

namespace com::tessary::seams {

namespace {
// A silent sound channel of the empty scene: it plays nothing.
class SilentChannel : public core::Object {
 public:
  explicit SilentChannel(int32_t n) : channelNum(n) {}
  int32_t channelNum;
};

// The empty scene's scene object: no layers, actors or background, the
// size of the screen.
class EmptyScene : public core::Object {
 public:
  EmptyScene(int32_t w, int32_t h) : sceneWidth(w), sceneHeight(h) {}
  int32_t sceneWidth;
  int32_t sceneHeight;
};

template <class S>
struct Slot {
  S fallback;
  S* current = &fallback;
  S& get() { return *current; }
  S* swap(S* next) {
    S* prev = current == &fallback ? nullptr : current;
    current = next ? next : &fallback;
    return prev;
  }
};

Slot<InputSeam>& inputSlot() {
  static Slot<InputSeam> s;
  return s;
}
Slot<GameDataSeam>& gameDataSlot() {
  static Slot<GameDataSeam> s;
  return s;
}
Slot<SceneDisplaySeam>& sceneDisplaySlot() {
  static Slot<SceneDisplaySeam> s;
  return s;
}
Slot<ActorSeam>& actorSlot() {
  static Slot<ActorSeam> s;
  return s;
}
Slot<PhysicsSeam>& physicsSlot() {
  static Slot<PhysicsSeam> s;
  return s;
}
Slot<BehaviorSeam>& behaviorSlot() {
  static Slot<BehaviorSeam> s;
  return s;
}
Slot<GraphicsSeam>& graphicsSlot() {
  static Slot<GraphicsSeam> s;
  return s;
}
}  // namespace

bool GameDataSeam::buildScene(Engine& engine, int32_t sceneID) {
  // The empty scene: any identifier is accepted.
  (void)sceneID;
  engine.scene = core::make<EmptyScene>(Engine::screenWidth, Engine::screenHeight);
  return true;
}

core::Ref<core::Object> GameDataSeam::newChannel(Engine& engine, int32_t channelNum) {
  (void)engine;
  return core::make<SilentChannel>(channelNum);
}

core::Dynamic GraphicsSeam::getConfigText(const std::string& path) {
#ifdef DD_ENGINE_WITH_PLATFORM
  if (std::optional<std::string> text = utils::Utils::getConfigText(path)) return core::Dynamic(std::move(*text));
#else
  (void)path;
#endif
  return core::Dynamic();
}

void GraphicsSeam::updateTweens(int ms) { utils::motion::TweenManager::update(ms); }
void GraphicsSeam::resetTweenManager() { utils::motion::TweenManager::resetStatics(); }

void GraphicsSeam::resetUtils() {
#ifdef DD_ENGINE_WITH_PLATFORM
  utils::Utils::resetStatics();
#endif
}

InputSeam& input() { return inputSlot().get(); }
GameDataSeam& gameData() { return gameDataSlot().get(); }
SceneDisplaySeam& sceneDisplay() { return sceneDisplaySlot().get(); }
ActorSeam& actors() { return actorSlot().get(); }
PhysicsSeam& physics() { return physicsSlot().get(); }
BehaviorSeam& behaviors() { return behaviorSlot().get(); }
GraphicsSeam& graphics() { return graphicsSlot().get(); }

InputSeam* install(InputSeam* s) { return inputSlot().swap(s); }
GameDataSeam* install(GameDataSeam* s) { return gameDataSlot().swap(s); }
SceneDisplaySeam* install(SceneDisplaySeam* s) { return sceneDisplaySlot().swap(s); }
ActorSeam* install(ActorSeam* s) { return actorSlot().swap(s); }
PhysicsSeam* install(PhysicsSeam* s) { return physicsSlot().swap(s); }
BehaviorSeam* install(BehaviorSeam* s) { return behaviorSlot().swap(s); }
GraphicsSeam* install(GraphicsSeam* s) { return graphicsSlot().swap(s); }

}  // namespace com::tessary::seams
