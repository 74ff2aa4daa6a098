#pragma once

namespace com::tessary::models {
// Registers the model classes for access by name. Start-up calls it after
// core::registerClasses().
void registerClasses();
}  // namespace com::tessary::models
