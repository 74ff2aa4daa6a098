/*
 * Converts physics mode names to integers and back, and registers the conversions for callers by
 * name through a helper class local to this file. Both directions fall back to normal physics on
 * unknown input, so a trip through text can change a number: 7 becomes "NORMAL_PHYSICS" and then
 * 0.
 */
#include "models/PhysicsMode.h"

#include "core/ClassBuilder.h"

namespace com::tessary::models {

namespace {
// Registered under the mode's dotted name; the class has statics only.
class PhysicsModeStatics : public core::Object {
  DD_OBJECT(PhysicsModeStatics)
};
DD_DEFINE_CLASS(PhysicsModeStatics, "com.tessary.models.PhysicsMode")
void PhysicsModeStatics::registerClass() {
  core::ClassBuilder<PhysicsModeStatics>(staticClass())
      .staticValue("NORMAL_PHYSICS", [] { return core::Dynamic(PhysicsMode::NORMAL_PHYSICS); })
      .staticValue("SIMPLE_PHYSICS", [] { return core::Dynamic(PhysicsMode::SIMPLE_PHYSICS); })
      .staticValue("MINIMAL_PHYSICS", [] { return core::Dynamic(PhysicsMode::MINIMAL_PHYSICS); })
      .staticFunction("fromString",
                      [](core::Args a) {
                        const core::Dynamic& v = core::arg(a, 0);
                        return core::Dynamic(PhysicsMode::fromString(v.isString() ? v.asString() : std::string()));
                      })
      .staticFunction("fromInt", [](core::Args a) { return core::Dynamic(PhysicsMode::fromInt(core::arg(a, 0).toInt())); })
      .staticFunction("toString", [](core::Args a) { return core::Dynamic(PhysicsMode::toString(core::arg(a, 0).toInt())); });
}
}  // namespace

int32_t PhysicsMode::fromString(std::string_view name) {
  if (name == "NORMAL_PHYSICS") return NORMAL_PHYSICS;
  if (name == "SIMPLE_PHYSICS") return SIMPLE_PHYSICS;
  if (name == "MINIMAL_PHYSICS") return MINIMAL_PHYSICS;
  return NORMAL_PHYSICS;
}

std::string PhysicsMode::toString(int32_t mode) {
  // 0 has no case of its own and shares the default with unknown values; a new mode needs a case
  // here and a comparison in fromString.
  switch (mode) {
    case SIMPLE_PHYSICS:
      return "SIMPLE_PHYSICS";
    case MINIMAL_PHYSICS:
      return "MINIMAL_PHYSICS";
    default:
      return "NORMAL_PHYSICS";
  }
}

// PhysicsMode is not a core::Object and has no class object, so the helper registers in its place.
void PhysicsMode::registerClass() { PhysicsModeStatics::registerClass(); }

}  // namespace com::tessary::models
