#pragma once

namespace com::tessary::graphics {
// Registers the graphics classes for access by name. Start-up calls it after
// core::registerClasses().
void registerClasses();
}  // namespace com::tessary::graphics
