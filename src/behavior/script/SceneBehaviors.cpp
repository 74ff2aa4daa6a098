// Script's scene-behaviour calls: enabling, disabling, reading and writing the
// attributes of the scene's behaviours and sending them messages, through the
// scene's behaviour manager.
#include "behavior/BehaviorManager.h"
#include "behavior/Script.h"
#include "core/ClassBuilder.h"
#include "engine/Engine.h"

namespace com::tessary::behavior {

using core::Dynamic;

namespace {
// The scene's behaviour manager, or null outside a scene.
BehaviorManager* sceneBehaviors() {
  // The manager is fetched anew on every call and not kept, so after a scene change the calls
  // reach the manager the engine holds then.
  return Script::engine ? Script::engine->behaviors.get() : nullptr;
}
}  // namespace

// False means either that the behaviour is missing or that there is no scene; the caller cannot
// tell which.
bool Script::sceneHasBehavior(const std::string& behaviorName) {
  const BehaviorManager* m = sceneBehaviors();
  return m && m->hasBehavior(behaviorName);
}

// Outside a scene this does nothing and reports nothing, as do the other calls here that return no
// value.
void Script::enableBehaviorForScene(const std::string& behaviorName) {
  if (BehaviorManager* m = sceneBehaviors()) m->enableBehavior(behaviorName);
}

void Script::disableBehaviorForScene(const std::string& behaviorName) {
  if (BehaviorManager* m = sceneBehaviors()) m->disableBehavior(behaviorName);
}

bool Script::isBehaviorEnabledForScene(const std::string& behaviorName) {
  const BehaviorManager* m = sceneBehaviors();
  return m && m->isBehaviorEnabled(behaviorName);
}

// Outside a scene the result is a null value, which looks the same as an attribute that holds
// null.
Dynamic Script::getValueForScene(const std::string& behaviorName, const std::string& attributeName) {
  BehaviorManager* m = sceneBehaviors();
  return m ? m->getAttribute(behaviorName, attributeName) : Dynamic();
}

// The write goes through the manager's setAttribute rather than straight to the script, because
// that is the path that runs the property-change listeners.
void Script::setValueForScene(const std::string& behaviorName, const std::string& attributeName,
                              const Dynamic& value) {
  if (BehaviorManager* m = sceneBehaviors()) m->setAttribute(behaviorName, attributeName, value);
}

// No behaviour is named, so the manager gets only the message and its arguments. Its answer is
// handed back, or a null value outside a scene.
Dynamic Script::shoutToScene(const std::string& msg, const Ref<core::Array>& args) {
  BehaviorManager* m = sceneBehaviors();
  return m ? m->call(msg, args) : Dynamic();
}

// The counterpart of shoutToScene for one named behaviour: call2 takes the name in front of the
// message, so the order of the two strings matters.
Dynamic Script::sayToScene(const std::string& behaviorName, const std::string& msg,
                           const Ref<core::Array>& args) {
  BehaviorManager* m = sceneBehaviors();
  return m ? m->call2(behaviorName, msg, args) : Dynamic();
}

void script::registerSceneBehaviors(core::ClassBuilder<Script>& b) {
  using S = Script;
  // All of these are static: they reach the scene through the shared engine and need no script
  // object.
  b.staticMethod("sceneHasBehavior", &S::sceneHasBehavior)
      .staticMethod("enableBehaviorForScene", &S::enableBehaviorForScene)
      .staticMethod("disableBehaviorForScene", &S::disableBehaviorForScene)
      .staticMethod("isBehaviorEnabledForScene", &S::isBehaviorEnabledForScene)
      .staticMethod("getValueForScene", &S::getValueForScene)
      .staticMethod("setValueForScene", &S::setValueForScene)
      .staticMethod("shoutToScene", &S::shoutToScene)
      .staticMethod("sayToScene", &S::sayToScene);
}

}  // namespace com::tessary::behavior
