#pragma once

// Registers the classes of every subsystem for access by name, lower layers
// first, then the game's own and the start-up classes. The program entry calls
// it once, before anything is reached by name; each subsystem's own
// registerClasses() registers that subsystem only.
void registerAllClasses();
