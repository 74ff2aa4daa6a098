#pragma once

namespace com::tessary::behavior {
// Registers the behaviour classes for access by name.
void registerClasses();
}  // namespace com::tessary::behavior
