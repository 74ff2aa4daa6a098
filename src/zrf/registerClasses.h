#pragma once

namespace zrf {

// Registers the library's cursor and store classes by their dotted names and
// builds the basic types; called from program start-up (later calls do
// nothing; the generated record classes have their own registerClasses()).
void registerClasses();

}  // namespace zrf
