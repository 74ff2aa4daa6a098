#pragma once

namespace scripts {
// Registers the game's own classes for creation by name.
void registerClasses();
}  // namespace scripts
