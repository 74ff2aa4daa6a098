#pragma once

namespace core {
// Registers the runtime's own classes (Object, Array, maps, Function, listener
// lists, enumeration values). Start-up calls it before any other subsystem's.
void registerClasses();
}  // namespace core
