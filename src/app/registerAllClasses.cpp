#include "app/registerAllClasses.h"

#include "app/ApplicationMain.h"
#include "app/ManifestResources.h"
#include "behavior/registerClasses.h"
#include "box2D/registerClasses.h"
#include "core/registerClasses.h"
#include "engine/registerClasses.h"
#include "graphics/registerClasses.h"
#include "input/registerClasses.h"
#include "io/registerClasses.h"
#include "io/zrf/RecordClasses.h"
#include "models/registerClasses.h"
#include "platform/registerClasses.h"
#include "scripts/registerClasses.h"
#include "utils/registerClasses.h"
#include "zrf/registerClasses.h"

void registerAllClasses() {
  core::registerClasses();
  platform::registerClasses();
  zrf::registerClasses();
  com::tessary::io::zrf::registerClasses();
  box2D::registerClasses();
  com::tessary::utils::registerClasses();
  com::tessary::graphics::registerClasses();
  com::tessary::models::registerClasses();
  com::tessary::io::registerClasses();
  com::tessary::behavior::registerClasses();
  com::tessary::input::registerClasses();
  com::tessary::registerClasses();
  scripts::registerClasses();
  ApplicationMain::registerClass();
  ManifestResources::registerClass();
}
