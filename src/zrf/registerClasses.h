#pragma once

namespace zrf {

// Registers the library's cursor and store classes by their dotted names and
// builds the basic types; called once from program start-up (the generated
// record classes have their own registerClasses()).
void registerClasses();

}  // namespace zrf
