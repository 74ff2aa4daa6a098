#pragma once

namespace com::tessary::input {
// Registers the input classes (controls, key names, gamepad identifiers,
// on-screen joysticks) for access by name. Start-up calls it after
// core::registerClasses().
void registerClasses();
}  // namespace com::tessary::input
