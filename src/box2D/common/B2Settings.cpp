/*
 * Holds the friction mixing rule, the assertion and the registration that lets scripts reach the
 * tuning values. The registration hands over the addresses of the statics themselves, so scripts
 * and physics share one set of variables.
 */
#include "box2D/common/B2Settings.h"

#include <cmath>

#include "core/ClassBuilder.h"
#include "core/ThrownString.h"

namespace box2D::common {

std::string B2Settings::VERSION = "2.1alpha";

// The geometric mean: 0.4 and 0.9 mix to the root of 0.36, which is 0.6. One frictionless side
// makes the result 0, and factors of opposite sign give NaN.
double B2Settings::b2MixFriction(double friction1, double friction2) { return std::sqrt(friction1 * friction2); }

// An ordinary throw that stays in every build, so callers can rely on it to stop before they
// change anything.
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
  // No constructor is registered, as the class has only statics. The squared limits are variables
  // of their own: writing 3 to b2_maxTranslation leaves b2_maxTranslationSquared at 4 until that
  // is written too.
  core::ClassBuilder<core::Object>(staticClass())
      .staticField("VERSION", &VERSION)
      .staticField("b2_pi", &b2_pi)
      .staticField("b2_maxManifoldPoints", &b2_maxManifoldPoints)
      .staticField("b2_aabbExtension", &b2_aabbExtension)
      .staticField("b2_aabbMultiplier", &b2_aabbMultiplier)
      .staticField("b2_linearSlop", &b2_linearSlop)
      .staticField("b2_polygonRadius", &b2_polygonRadius)
      .staticField("b2_angularSlop", &b2_angularSlop)
      .staticField("b2_toiSlop", &b2_toiSlop)
      .staticField("b2_maxTOIContactsPerIsland", &b2_maxTOIContactsPerIsland)
      .staticField("b2_maxTOIJointsPerIsland", &b2_maxTOIJointsPerIsland)
      .staticField("b2_velocityThreshold", &b2_velocityThreshold)
      .staticField("b2_maxLinearCorrection", &b2_maxLinearCorrection)
      .staticField("b2_maxAngularCorrection", &b2_maxAngularCorrection)
      .staticField("b2_maxTranslation", &b2_maxTranslation)
      .staticField("b2_maxTranslationSquared", &b2_maxTranslationSquared)
      .staticField("b2_maxRotation", &b2_maxRotation)
      .staticField("b2_maxRotationSquared", &b2_maxRotationSquared)
      .staticField("b2_contactBaumgarte", &b2_contactBaumgarte)
      .staticField("b2_timeToSleep", &b2_timeToSleep)
      .staticField("b2_linearSleepTolerance", &b2_linearSleepTolerance)
      .staticField("b2_angularSleepTolerance", &b2_angularSleepTolerance)
      .staticMethod("b2MixFriction", &B2Settings::b2MixFriction)
      .staticMethod("b2MixRestitution", &B2Settings::b2MixRestitution)
      .staticFunction("b2Assert", [](A a) {
        b2Assert(core::arg(a, 0).toBool());
        return D();
      });
}

}  // namespace box2D::common
