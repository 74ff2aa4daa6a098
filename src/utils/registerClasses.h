#pragma once

namespace com::tessary::utils {
// Registers every class of the utility library and of its tweens by dotted
// name. Start-up calls it after core::registerClasses().
void registerClasses();
}  // namespace com::tessary::utils
