// Script's game-attribute calls: values that last for the whole run, kept by
// the engine, and which of them saved games leave out.
#include "behavior/Script.h"
#include "core/ClassBuilder.h"
#include "engine/Engine.h"

namespace com::tessary::behavior {

void Script::setGameAttribute(const std::string& name, const Dynamic& value) {
  if (engine && engine->gameAttributes) engine->gameAttributes->set(name, value);
}

core::Dynamic Script::getGameAttribute(const std::string& name) {
  return engine && engine->gameAttributes ? engine->gameAttributes->get(name) : Dynamic();
}

void Script::setSavable(const std::string& name, bool state) {
  if (engine && engine->savableAttributes) engine->savableAttributes->set(name, Dynamic(state));
}

void script::registerGameAttributes(core::ClassBuilder<Script>& b) {
  b.staticMethod("setGameAttribute", &Script::setGameAttribute)
      .staticMethod("getGameAttribute", &Script::getGameAttribute)
      .staticMethod("setSavable", &Script::setSavable);
}

}  // namespace com::tessary::behavior
