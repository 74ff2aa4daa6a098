#include "behavior/registerClasses.h"

#include "behavior/Attribute.h"
#include "behavior/Behavior.h"
#include "behavior/BehaviorInstance.h"

namespace com::tessary::behavior {

void registerClasses() {
  BehaviorInstance::registerClass();
  Attribute::registerClass();
  Behavior::registerClass();
}

}  // namespace com::tessary::behavior
