#pragma once

namespace com::tessary::io {
// Registers the resource readers for access by name.
void registerClasses();
}  // namespace com::tessary::io
