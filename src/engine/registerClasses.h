#pragma once

namespace com::tessary {
// Registers the engine core's classes (engine, configuration, event queue)
// for access by name. Start-up calls it after core::registerClasses().
void registerClasses();
}  // namespace com::tessary
