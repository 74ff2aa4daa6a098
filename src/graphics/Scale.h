#pragma once
// An asset scale: which image set ("1x" .. "4x") the game loads. The five
// shared instances live for the whole run; fromString only ever returns one
// of them, so a list of enabled scales is searched by identity.

#include <string>
#include <string_view>

#include "core/Object.h"
#include "core/Ref.h"

namespace com::tessary::graphics {

class Scale : public core::Object {
  DD_OBJECT(Scale)
 public:
  explicit Scale(double value) : value(value) {}

  double value;

  // "1x", "1.5x", "2x", "3x" or "4x" for those exact values, else "".
  std::string toString() const override;

  // The shared instance whose text equals name exactly; anything else gives _1X.
  static const core::Ref<Scale>& fromString(std::string_view name);

  static const core::Ref<Scale>& _1X();
  static const core::Ref<Scale>& _1_5X();
  static const core::Ref<Scale>& _2X();
  static const core::Ref<Scale>& _3X();
  static const core::Ref<Scale>& _4X();
};

}  // namespace com::tessary::graphics
