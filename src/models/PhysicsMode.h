#pragma once
// How actors move: by the physics world (normal), by mask collision (simple)
// or without collision (minimal). A mode is a plain 32-bit integer so values
// read from data files pass through unchanged; the static functions convert
// names and values. Reachable by name as "com.tessary.models.PhysicsMode".

#include <cstdint>
#include <string>
#include <string_view>

namespace com::tessary::models {

class PhysicsMode {
 public:
  static constexpr int32_t NORMAL_PHYSICS = 0;
  static constexpr int32_t SIMPLE_PHYSICS = 1;
  static constexpr int32_t MINIMAL_PHYSICS = 2;

  // Exact, case-sensitive match of the three names; anything else gives 0.
  static int32_t fromString(std::string_view name);
  // The value unchanged (no range check).
  static int32_t fromInt(int32_t value) { return value; }
  // The name of 0, 1 or 2; every other value gives "NORMAL_PHYSICS".
  static std::string toString(int32_t mode);

  static void registerClass();
};

}  // namespace com::tessary::models
