/*
 * Provides the single class object that stands for the animation interface and adds it to the
 * registry on request.
 */
#include "graphics/AbstractAnimation.h"

namespace com::tessary::graphics {

namespace {
core::Class abstractAnimationInterface{AbstractAnimation::CLASS_PATH};
}

core::Class& AbstractAnimation::staticClass() noexcept { return abstractAnimationInterface; }

void AbstractAnimation::registerClass() { abstractAnimationInterface.addToRegistry(); }

}  // namespace com::tessary::graphics
