/*
 * Registers the record of one behaviour use, so it can be made and its fields reached by name.
 */
#include "behavior/BehaviorInstance.h"

#include "core/ClassBuilder.h"

namespace com::tessary::behavior {

DD_DEFINE_CLASS(BehaviorInstance, "com.tessary.behavior.BehaviorInstance")

void BehaviorInstance::registerClass() {
  // The default fills the last argument: two arguments make an enabled use.
  core::ClassBuilder<BehaviorInstance>(staticClass())
      .ctor<int32_t, core::Ref<core::StringMap>, bool>({core::Dynamic(true)})
      .field("behaviorID", &BehaviorInstance::behaviorID)
      .field("values", &BehaviorInstance::values)
      .field("enabled", &BehaviorInstance::enabled);
}

}  // namespace com::tessary::behavior
