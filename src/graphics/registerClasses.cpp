#include "graphics/registerClasses.h"

#include "graphics/Scale.h"
#include "graphics/ScaleMode.h"
#include "graphics/transitions/Transition.h"

namespace com::tessary::graphics {

void registerClasses() {
  Scale::registerClass();
  ScaleMode::registerClass();
  transitions::Transition::registerClass();
}

}  // namespace com::tessary::graphics
