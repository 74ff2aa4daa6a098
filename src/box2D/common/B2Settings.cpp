#include "box2D/common/B2Settings.h"

#include <cmath>

#include "core/ClassBuilder.h"
#include "core/ThrownString.h"

namespace box2D::common {

const char* const B2Settings::VERSION = "2.1alpha";

double B2Settings::b2MixFriction(double friction1, double friction2) { return std::sqrt(friction1 * friction2); }

void B2Settings::b2Assert(bool a) {
  if (!a) throw core::ThrownString("Assertion Failed");
}

}  // namespace box2D::common

namespace box2D::common {

core::Class& B2Settings::staticClass() {
  static core::Class c{"box2D.common.B2Settings"};
  return c;
}

void B2Settings::registerClass() {
  using D = core::Dynamic;
  using A = core::Args;
  core::ClassBuilder<core::Object>(staticClass())
      .staticValue("VERSION", [] { return D(VERSION); })
      .staticValue("b2_pi", [] { return D(b2_pi); })
      .staticValue("b2_maxManifoldPoints", [] { return D(b2_maxManifoldPoints); })
      .staticValue("b2_aabbExtension", [] { return D(b2_aabbExtension); })
      .staticValue("b2_aabbMultiplier", [] { return D(b2_aabbMultiplier); })
      .staticValue("b2_linearSlop", [] { return D(b2_linearSlop); })
      .staticValue("b2_polygonRadius", [] { return D(b2_polygonRadius); })
      .staticValue("b2_angularSlop", [] { return D(b2_angularSlop); })
      .staticValue("b2_toiSlop", [] { return D(b2_toiSlop); })
      .staticValue("b2_maxTOIContactsPerIsland", [] { return D(b2_maxTOIContactsPerIsland); })
      .staticValue("b2_maxTOIJointsPerIsland", [] { return D(b2_maxTOIJointsPerIsland); })
      .staticValue("b2_velocityThreshold", [] { return D(b2_velocityThreshold); })
      .staticValue("b2_maxLinearCorrection", [] { return D(b2_maxLinearCorrection); })
      .staticValue("b2_maxAngularCorrection", [] { return D(b2_maxAngularCorrection); })
      .staticValue("b2_maxTranslation", [] { return D(b2_maxTranslation); })
      .staticValue("b2_maxTranslationSquared", [] { return D(b2_maxTranslationSquared); })
      .staticValue("b2_maxRotation", [] { return D(b2_maxRotation); })
      .staticValue("b2_maxRotationSquared", [] { return D(b2_maxRotationSquared); })
      .staticValue("b2_contactBaumgarte", [] { return D(b2_contactBaumgarte); })
      .staticValue("b2_timeToSleep", [] { return D(b2_timeToSleep); })
      .staticValue("b2_linearSleepTolerance", [] { return D(b2_linearSleepTolerance); })
      .staticValue("b2_angularSleepTolerance", [] { return D(b2_angularSleepTolerance); })
      .staticMethod("b2MixFriction", &B2Settings::b2MixFriction)
      .staticMethod("b2MixRestitution", &B2Settings::b2MixRestitution)
      .staticFunction("b2Assert", [](A a) {
        b2Assert(core::arg(a, 0).toBool());
        return D();
      });
}

}  // namespace box2D::common
