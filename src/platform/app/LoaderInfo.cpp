/*
 * Registers the root load record with the class system as a child of the event dispatcher.
 */
#include "platform/app/LoaderInfo.h"

#include "core/Class.h"
#include "core/ClassBuilder.h"

namespace platform::app {

DD_DEFINE_CLASS(LoaderInfo, "platform.app.LoaderInfo")
void LoaderInfo::registerClass() {
  core::ClassBuilder<LoaderInfo>(staticClass()).parent<events::EventDispatcher>();
}

}  // namespace platform::app
