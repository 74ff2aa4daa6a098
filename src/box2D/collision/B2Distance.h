// The distance of two convex proxies by the GJK algorithm, continuing from a cached
// simplex. Static only; not re-entrant (one shared simplex), allocation-free.
#pragma once

#include <array>
#include <cstdint>

#include "box2D/collision/B2Simplex.h"

namespace core {
class Class;
}

namespace box2D::collision {

class B2DistanceInput;
class B2DistanceOutput;
class B2SimplexCache;

class B2Distance {
 public:
  // Reflection: the class registered under the dotted name (values reach scripts through ValueRef).
  static core::Class& staticClass();
  static void registerClass();

  B2Distance() = delete;

  // Statistics, written here and read only by name; they wrap around.
  static int32_t b2_gjkCalls;
  static int32_t b2_gjkIters;
  static int32_t b2_gjkMaxIters;

  // Fills output; updates the cache when its useCache is set.
  static void distance(B2DistanceOutput& output, B2SimplexCache& cache, const B2DistanceInput& input);

  static B2Simplex s_simplex;
  static std::array<int32_t, 3> s_saveA;
  static std::array<int32_t, 3> s_saveB;
};

}  // namespace box2D::collision
