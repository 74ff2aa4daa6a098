/*
 * Registers eight behaviour classes for access by name, calling each one's static registerClass in
 * turn; for TimedTask that call publishes the constructor, the fields and update, the method that
 * advances its timer.
 */
#include "behavior/registerClasses.h"

#include "behavior/ActorScript.h"
#include "behavior/Attribute.h"
#include "behavior/Behavior.h"
#include "behavior/BehaviorInstance.h"
#include "behavior/BehaviorManager.h"
#include "behavior/SceneScript.h"
#include "behavior/Script.h"
#include "behavior/TimedTask.h"

namespace com::tessary::behavior {

void registerClasses() {
  BehaviorInstance::registerClass();
  Attribute::registerClass();
  Behavior::registerClass();
  BehaviorManager::registerClass();
  Script::registerClass();
  SceneScript::registerClass();
  ActorScript::registerClass();
  TimedTask::registerClass();
}

}  // namespace com::tessary::behavior
