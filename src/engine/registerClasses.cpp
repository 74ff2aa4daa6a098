/*
 * Makes the engine's classes known to the class registry, alone or together with the libraries
 * below. registerEngineAndBelow runs the libraries' registrations first and ends with the engine's
 * own.
 */
#include "engine/registerClasses.h"

#include "behavior/registerClasses.h"
#include "box2D/registerClasses.h"
#include "core/registerClasses.h"
#include "graphics/registerClasses.h"
#include "input/registerClasses.h"
#include "io/registerClasses.h"
#include "io/zrf/RecordClasses.h"
#include "models/registerClasses.h"
#include "platform/registerClasses.h"
#include "utils/registerClasses.h"
#include "zrf/registerClasses.h"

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

// This has no guard of its own against a second run; only registerEngineAndBelow keeps one.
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

void registerEngineAndBelow() {
  static bool done = false;
  if (done) return;
  // Set before the calls, so a nested call made during registration returns at once instead of
  // starting over.
  done = true;
  core::registerClasses();
  platform::registerClasses();
  zrf::registerClasses();
  io::zrf::registerClasses();
  box2D::registerClasses();
  utils::registerClasses();
  graphics::registerClasses();
  models::registerClasses();
  io::registerClasses();
  behavior::registerClasses();
  input::registerClasses();
  // The unqualified name means the function above, in com::tessary, not one of the libraries'
  // functions of the same name.
  registerClasses();
}

}  // namespace com::tessary
