// The continuous collision test: the earliest sweep parameter at which two proxies moving
// along their sweeps come within a target distance, by conservative advancement. Static
// only; not re-entrant (shared scratch), allocation-free.
#pragma once

#include <cstdint>

namespace core {
class Class;
}

namespace box2D::collision {

class B2TOIInput;

class B2TimeOfImpact {
 public:
  // Reflection: the class registered under the dotted name (values reach scripts through ValueRef).
  static core::Class& staticClass();
  static void registerClass();

  B2TimeOfImpact() = delete;

  // Statistics, written here and read only by name; they wrap around.
  static int32_t b2_toiCalls;
  static int32_t b2_toiIters;
  static int32_t b2_toiMaxIters;
  static int32_t b2_toiRootIters;
  static int32_t b2_toiMaxRootIters;

  // The parameter in [0, 1] at which to stop both motions; 1 when there is no impact to
  // act on. Fails the assertion for sweeps with different t0 or a t0 at the step's end.
  static double timeOfImpact(const B2TOIInput& input);
};

}  // namespace box2D::collision
