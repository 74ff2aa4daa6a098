// Saving and loading game attributes and single values in the local named
// store, through the save routines of Utils. Every call is synchronous; a
// store name the store refuses raises its error to the calling script.
#include "behavior/Script.h"
#include "core/ClassBuilder.h"
#include "engine/Engine.h"
#include "platform/store/SharedObject.h"
#include "utils/Utils.h"

namespace com::tessary::behavior {

using platform::store::SharedObject;
using utils::Utils;

namespace {
// Savable unless the flag holds false.
bool savable(const core::StringMap* flags, const std::string& name) {
  if (!flags) return true;
  const core::Dynamic* flag = flags->table().find(name);
  return !(flag && flag->isBool() && !flag->toBool());
}
}  // namespace

void Script::saveGame(const std::string& fileName, const Callback& onComplete) {
  core::Ref<SharedObject> store = SharedObject::getLocal(fileName);
  if (engine->gameAttributes)
    for (auto& [name, value] : *engine->gameAttributes)
      if (savable(engine->savableAttributes.get(), name)) Utils::saveToSharedObject(store, name, value);
  // A failed write is traced and reported as false; the old save stays on disk.
  Utils::flushSharedObject(store, onComplete);
}

void Script::loadGame(const std::string& fileName, const Callback& onComplete) {
  // Stored values go in unchecked: engine code never assumes an attribute's kind.
  if (!engine->gameAttributes) engine->gameAttributes = core::make<core::StringMap>();
  Utils::loadMap(engine->gameAttributes, fileName, onComplete);
}

void Script::saveData(const std::string& fileName, const std::string& tag, const Dynamic& value,
                      const Callback& onComplete) {
  core::Ref<SharedObject> store = SharedObject::getLocal(fileName);
  Utils::saveToSharedObject(store, tag, value);
  Utils::flushSharedObject(store, onComplete);
}

core::Dynamic Script::loadData(const std::string& fileName, const std::string& tag, const Callback& onComplete) {
  core::Ref<SharedObject> store = SharedObject::getLocal(fileName);
  Dynamic value = Utils::loadFromSharedObject(store, tag);
  if (onComplete) (*onComplete)(true);
  return value;
}

bool Script::checkData(const std::string& fileName, const std::string& tag) {
  core::Ref<SharedObject> store = SharedObject::getLocal(fileName);
  const platform::store::Value* v = store->data().asMap().find(tag);
  return v && !v->isNull();
}

void script::registerSaving(core::ClassBuilder<Script>& b) {
  using S = Script;
  b.staticMethod("saveGame", &S::saveGame)
      .staticMethod("loadGame", &S::loadGame)
      .staticMethod("saveData", &S::saveData)
      .staticMethod("loadData", &S::loadData)
      .staticMethod("checkData", &S::checkData);
}

}  // namespace com::tessary::behavior
