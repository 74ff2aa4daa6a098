#include "engine/registerClasses.h"

#include "engine/APIKeys.h"
#include "engine/Config.h"
#include "engine/Data.h"
#include "engine/DebugDrawAdapter.h"
#include "engine/Engine.h"
#include "engine/event/EventMaster.h"
#include "engine/event/NativeListener.h"
#include "engine/event/TessaryEvent.h"
#include "engine/Universal.h"

namespace com::tessary {

void registerClasses() {
  Engine::registerClass();
  Config::registerClass();
  Data::registerClass();
  APIKeys::registerClass();
  event::TessaryEvent::registerClass();
  event::EventMaster::registerClass();
  event::NativeListener::registerClass();
  Universal::registerClass();
  DebugDrawAdapter::registerClass();
}

}  // namespace com::tessary
