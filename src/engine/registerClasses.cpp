#include "engine/registerClasses.h"

#include "engine/APIKeys.h"
#include "engine/Config.h"
#include "engine/Data.h"
#include "engine/Engine.h"
#include "engine/event/EventMaster.h"
#include "engine/event/NativeListener.h"
#include "engine/event/TessaryEvent.h"

#ifdef DD_ENGINE_WITH_PLATFORM
#include "engine/ApplicationMain.h"
#include "engine/ManifestResources.h"
#include "engine/Universal.h"
#endif

namespace com::tessary {

void registerClasses() {
  Engine::registerClass();
  Config::registerClass();
  Data::registerClass();
  APIKeys::registerClass();
  event::TessaryEvent::registerClass();
  event::EventMaster::registerClass();
  event::NativeListener::registerClass();
#ifdef DD_ENGINE_WITH_PLATFORM
  Universal::registerClass();
  ApplicationMain::registerClass();
  ManifestResources::registerClass();
#endif
}

}  // namespace com::tessary
