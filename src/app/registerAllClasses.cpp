/*
 * Runs the registration calls one after another, engine layers before the scripts and start-up
 * classes that use them.
 */
#include "app/registerAllClasses.h"

#include "app/ApplicationMain.h"
#include "app/ManifestResources.h"
#include "engine/registerClasses.h"
#include "scripts/registerClasses.h"

void registerAllClasses() {
  com::tessary::registerEngineAndBelow();
  scripts::registerClasses();
  ApplicationMain::registerClass();
  ManifestResources::registerClass();
}
