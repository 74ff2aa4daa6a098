/*
 * Registers the custom-drawn display object as a child class of DisplayObject, adding no
 * properties or methods of its own.
 */
#include "platform/display/CustomDisplayObject.h"

#include "core/Class.h"
#include "core/ClassBuilder.h"

namespace platform::display {

DD_DEFINE_CLASS(CustomDisplayObject, "platform.display.CustomDisplayObject")
void CustomDisplayObject::registerClass() {
  core::ClassBuilder<CustomDisplayObject>(staticClass()).parent<DisplayObject>();
}

}  // namespace platform::display
