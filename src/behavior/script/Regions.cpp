// Script's region calls: making, finding, testing and removing the scene's
// regions at run time; the region made last is remembered.
#include "behavior/Script.h"
#include "core/ClassBuilder.h"
#include "core/Trace.h"
#include "engine/Engine.h"
#include "models/Actor.h"
#include "models/Region.h"

namespace com::tessary::behavior {

using models::Region;

// Null until a region has been made through one of the create calls. The caller gets a plain
// pointer; the counted reference stays with Script.
Region* Script::getLastCreatedRegion() {
  return lastCreatedRegion.get();
}

// The array is new on each call, so a script may change it or remove regions while walking it
// without disturbing the engine's table. The regions in it are the engine's own.
core::Ref<core::Array> Script::getAllRegions() {
  auto all = core::make<core::Array>();
  if (engine && engine->regions)
    for (auto& entry : *engine->regions)
      if (entry.second.as<Region>()) all->push(entry.second);
  return all;
}

Region* Script::getRegion(int32_t regionID) {
  return engine ? engine->getRegion(regionID) : nullptr;
}

void Script::removeRegion(int32_t regionID) {
  // Callers are meant to check first; a missing region is reported instead of
  // being dereferenced.
  if (!getRegion(regionID)) {
    DD_TRACE("Region does not exist.");
    return;
  }
  // The engine needs no test of its own here: without one, getRegion has already returned null and
  // the call has ended above.
  engine->removeRegion(regionID);
}

// The new region replaces the remembered one, whose reference is dropped. Without an engine the
// remembered region stays as it was.
Region* Script::createBoxRegion(double x, double y, double w, double h) {
  if (!engine) return nullptr;
  lastCreatedRegion = core::Ref<Region>(engine->createBoxRegion(x, y, w, h));
  return lastCreatedRegion.get();
}

// Shares lastCreatedRegion with the box call, so getLastCreatedRegion gives whichever was made
// later, whatever its shape.
Region* Script::createCircularRegion(double x, double y, double r) {
  if (!engine) return nullptr;
  lastCreatedRegion = core::Ref<Region>(engine->createCircularRegion(x, y, r));
  return lastCreatedRegion.get();
}

bool Script::isInRegion(models::Actor* a, Region* r) {
  if (!engine) return false;
  return engine->isInRegion(a, r);
}

// The result is an array even on failure, so scripts can loop over it without a null test.
core::Ref<core::Array> Script::getActorsInRegion(Region* r) {
  auto actors = core::make<core::Array>();
  if (!r || !engine) {
    DD_TRACE("Region does not exist.");
    return actors;
  }
  // The region's table is keyed by actor number; only the key is used, and the actor is looked up
  // afresh in the engine.
  if (core::IntMap* contained = r->getContainedActors())
    for (auto& entry : *contained) actors->push(core::Dynamic(engine->getActor(entry.first)));
  return actors;
}

void script::registerRegions(core::ClassBuilder<Script>& b) {
  using S = Script;
  b.staticMethod("getLastCreatedRegion", &S::getLastCreatedRegion)
      .staticMethod("getAllRegions", &S::getAllRegions)
      .staticMethod("getRegion", &S::getRegion)
      .staticMethod("removeRegion", &S::removeRegion)
      .staticMethod("createBoxRegion", &S::createBoxRegion)
      .staticMethod("createCircularRegion", &S::createCircularRegion)
      .staticMethod("isInRegion", &S::isInRegion)
      .staticMethod("getActorsInRegion", &S::getActorsInRegion);
}

}  // namespace com::tessary::behavior
