#include "graphics/AbstractAnimation.h"

namespace com::tessary::graphics {

namespace {
core::Class interfaceClass{AbstractAnimation::CLASS_PATH};
}

core::Class& AbstractAnimation::staticClass() noexcept { return interfaceClass; }

void AbstractAnimation::registerClass() { interfaceClass.addToRegistry(); }

}  // namespace com::tessary::graphics
