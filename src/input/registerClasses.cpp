#include "input/registerClasses.h"

#include "input/Input.h"

namespace com::tessary::input {

void registerClasses() { Input::registerClass(); }

}  // namespace com::tessary::input
