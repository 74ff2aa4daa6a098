#include "graphics/EngineScaleUpdateListener.h"

namespace com::tessary::graphics {

namespace {
core::Class interfaceClass{EngineScaleUpdateListener::CLASS_PATH};
}

core::Class& EngineScaleUpdateListener::staticClass() noexcept { return interfaceClass; }

void EngineScaleUpdateListener::registerClass() { interfaceClass.addToRegistry(); }

}  // namespace com::tessary::graphics
