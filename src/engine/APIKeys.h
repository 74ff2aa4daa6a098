#pragma once
// Identifiers and keys of outside services. No service is attached in this
// build, so the class has no fields; it is registered so scripts that look it
// up by name find it.

#include "core/Object.h"

namespace com::tessary {

class APIKeys : public core::Object {
  DD_OBJECT(APIKeys)
};

}  // namespace com::tessary
