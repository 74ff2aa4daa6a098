// Conversions of the engine's actor seam for the by-name registrations: an owner held by
// a dynamic value is kept only when the object is a ContactOwner, and an owner is handed
// out as the object it is.
#pragma once

#include "box2D/dynamics/ContactOwner.h"
#include "core/Dynamic.h"

namespace box2D::dynamics {

class ByNameOwner {
 public:
  ByNameOwner() = delete;

  static ContactOwner* from(const core::Dynamic& value) { return dynamic_cast<ContactOwner*>(value.asObject()); }
  static core::Dynamic to(ContactOwner* owner) {
    return core::Dynamic(static_cast<const core::Object*>(dynamic_cast<core::Object*>(owner)));
  }
};

}  // namespace box2D::dynamics
