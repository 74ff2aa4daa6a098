#pragma once

namespace com::tessary {
// Registers the engine core's classes (engine, configuration, event queue)
// for access by name. Start-up calls it after core::registerClasses().
void registerClasses();

// Registers every class of the engine library and of the libraries below it,
// in dependency order, once per process: what start-up registers before the
// game's own classes, and what a test binary over the engine needs.
void registerEngineAndBelow();
}  // namespace com::tessary
