#include "models/registerClasses.h"

#include "models/PhysicsMode.h"

namespace com::tessary::models {

void registerClasses() { PhysicsMode::registerClass(); }

}  // namespace com::tessary::models
