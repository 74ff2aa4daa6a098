// Tuning constants of the physics (tolerances, margins, iteration limits, sleep
// thresholds), the friction and restitution mixing rules and the physics assertion.
// Static only; the values are set once at start-up and read and written by name.
#pragma once

#include <cstdint>
#include <string>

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

  // The tuning values are ordinary statics that scripts may read and write by name; the
  // physics reads them where it uses them, so a written value takes effect at the next use.
  // Each is constant-initialised, so no other class initialiser can see it unset.
  static std::string VERSION;
  static constexpr double kPi = 3.141592653589793;
  static inline constinit double b2_pi = kPi;
  // b2_maxManifoldPoints is the by-name figure only: manifolds, constraints and their solver
  // keep their points in arrays of kManifoldCapacity, so a script that writes a larger or
  // negative count cannot make the narrow phase or the solver index past them.
  static constexpr int32_t kManifoldCapacity = 2;
  static inline constinit int32_t b2_maxManifoldPoints = kManifoldCapacity;
  static inline constinit double b2_aabbExtension = 0.1;
  static inline constinit double b2_aabbMultiplier = 2.0;
  static inline constinit double b2_linearSlop = 0.005;
  static inline constinit double b2_polygonRadius = 0.01;
  static inline constinit double b2_angularSlop = kPi * 0.011111111111111112;
  static inline constinit double b2_toiSlop = 0.04;
  static inline constinit int32_t b2_maxTOIContactsPerIsland = 32;
  static inline constinit int32_t b2_maxTOIJointsPerIsland = 32;
  static inline constinit double b2_velocityThreshold = 1.0;
  static inline constinit double b2_maxLinearCorrection = 0.2;
  static inline constinit double b2_maxAngularCorrection = kPi * 0.044444444444444446;
  static inline constinit double b2_maxTranslation = 2.0;
  static inline constinit double b2_maxTranslationSquared = 2.0 * 2.0;
  static inline constinit double b2_maxRotation = kPi * 0.5;
  static inline constinit double b2_maxRotationSquared = (kPi * 0.5) * (kPi * 0.5);
  static inline constinit double b2_contactBaumgarte = 0.2;
  static inline constinit double b2_timeToSleep = 0.5;
  static inline constinit double b2_linearSleepTolerance = 0.01;
  static inline constinit double b2_angularSleepTolerance = kPi * 0.011111111111111112;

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
