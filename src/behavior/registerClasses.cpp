#include "behavior/registerClasses.h"

#include "behavior/Attribute.h"
#include "behavior/Behavior.h"
#include "behavior/BehaviorInstance.h"
#include "behavior/BehaviorManager.h"
#include "behavior/SceneScript.h"
#include "behavior/Script.h"

namespace com::tessary::behavior {

void registerClasses() {
  BehaviorInstance::registerClass();
  Attribute::registerClass();
  Behavior::registerClass();
  BehaviorManager::registerClass();
  Script::registerClass();
  SceneScript::registerClass();
}

}  // namespace com::tessary::behavior
