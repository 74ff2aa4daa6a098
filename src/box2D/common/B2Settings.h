// Tuning constants of the physics (tolerances, margins, iteration limits, sleep
// thresholds), the friction and restitution mixing rules and the physics assertion.
// Static only; the constants are compile-time values, read-only also by name.
#pragma once

#include <cstdint>

namespace core {
class Class;
}

namespace box2D::common {

class B2Settings {
 public:
  // Reflection: the class registered under the dotted name (values reach scripts through ValueRef).
  static core::Class& staticClass();
  static void registerClass();

  B2Settings() = delete;

  static const char* const VERSION;
  static constexpr double b2_pi = 3.141592653589793;
  static constexpr int32_t b2_maxManifoldPoints = 2;
  static constexpr double b2_aabbExtension = 0.1;
  static constexpr double b2_aabbMultiplier = 2.0;
  static constexpr double b2_linearSlop = 0.005;
  static constexpr double b2_polygonRadius = 0.01;
  static constexpr double b2_angularSlop = b2_pi * 0.011111111111111112;
  static constexpr double b2_toiSlop = 0.04;
  static constexpr int32_t b2_maxTOIContactsPerIsland = 32;
  static constexpr int32_t b2_maxTOIJointsPerIsland = 32;
  static constexpr double b2_velocityThreshold = 1.0;
  static constexpr double b2_maxLinearCorrection = 0.2;
  static constexpr double b2_maxAngularCorrection = b2_pi * 0.044444444444444446;
  static constexpr double b2_maxTranslation = 2.0;
  static constexpr double b2_maxTranslationSquared = b2_maxTranslation * b2_maxTranslation;
  static constexpr double b2_maxRotation = b2_pi * 0.5;
  static constexpr double b2_maxRotationSquared = b2_maxRotation * b2_maxRotation;
  static constexpr double b2_contactBaumgarte = 0.2;
  static constexpr double b2_timeToSleep = 0.5;
  static constexpr double b2_linearSleepTolerance = 0.01;
  static constexpr double b2_angularSleepTolerance = b2_angularSlop;

  static double b2MixFriction(double friction1, double friction2);
  static double b2MixRestitution(double restitution1, double restitution2) {
    return restitution1 > restitution2 ? restitution1 : restitution2;
  }
  // Throws core::ThrownString("Assertion Failed") when a is false.
  static void b2Assert(bool a);
};

// The physics' statistics counters grow without bound over a run: they wrap
// instead of overflowing.
inline void bumpCounter(int32_t& counter) {
  counter = static_cast<int32_t>(static_cast<uint32_t>(counter) + 1u);
}

}  // namespace box2D::common
