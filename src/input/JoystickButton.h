#pragma once
// One gamepad input that a control can be bound to (a button, one direction
// of an axis, one direction of the hat), parsed from its identifier text
// ("0, 3", "0, +axis 1", "0, up hat") into [device, kind, index, direction].
// fromID hands out one shared object per text for the whole run, so bound
// inputs are compared by identity; the cache is never cleared.

#include <cstdint>
#include <string>

#include "core/Array.h"
#include "core/Maps.h"

namespace com::tessary {

class JoystickButton : public core::Object {
  DD_OBJECT(JoystickButton)
 public:
  static constexpr int32_t DEVICE = 0;
  static constexpr int32_t TYPE = 1;
  static constexpr int32_t AXIS = 0;
  static constexpr int32_t HAT = 1;
  static constexpr int32_t BUTTON = 2;
  static constexpr int32_t BALL = 3;
  static constexpr int32_t UP = 0;
  static constexpr int32_t DOWN = 1;
  static constexpr int32_t LEFT = 2;
  static constexpr int32_t RIGHT = 3;

  // Every object fromID has made, under its identifier text.
  static const core::Ref<core::StringMap> cacheFromID;

  JoystickButton() = default;

  std::string id;
  // device, kind, index[, direction], as 32-bit integers.
  core::Ref<core::Array> a = core::make<core::Array>();

  // The element i of `a`; 0 when it is missing.
  int32_t part(size_t i) const { return i < a->size() ? (*a)[i].toInt() : 0; }

  // The shared object for the identifier, parsed on its first request.
  static core::Ref<JoystickButton> fromID(const std::string& id);
  // Same identifier text; false for null.
  bool equals(const JoystickButton* other) const { return other && other->id == id; }

  std::string toString() const override { return id; }
};

}  // namespace com::tessary
