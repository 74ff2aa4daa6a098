#include "engine/registerClasses.h"

#include "engine/APIKeys.h"
#include "engine/Config.h"
#include "engine/Engine.h"
#include "engine/event/EventMaster.h"
#include "engine/event/NativeListener.h"
#include "engine/event/TessaryEvent.h"

namespace com::tessary {

void registerClasses() {
  Engine::registerClass();
  Config::registerClass();
  APIKeys::registerClass();
  event::TessaryEvent::registerClass();
  event::EventMaster::registerClass();
  event::NativeListener::registerClass();
}

}  // namespace com::tessary
