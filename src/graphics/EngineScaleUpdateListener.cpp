/*
 * Holds the class object that represents the interface in the registry, so that implementing
 * classes can refer to it by its path.
 */
#include "graphics/EngineScaleUpdateListener.h"

namespace com::tessary::graphics {

namespace {
core::Class engineScaleUpdateListenerInterface{EngineScaleUpdateListener::CLASS_PATH};
}

core::Class& EngineScaleUpdateListener::staticClass() noexcept { return engineScaleUpdateListenerInterface; }

void EngineScaleUpdateListener::registerClass() { engineScaleUpdateListenerInterface.addToRegistry(); }

}  // namespace com::tessary::graphics
