/*
 * Runs the registration of the runtime's own classes one after another in a fixed sequence,
 * beginning with Object.
 */
#include "core/registerClasses.h"

#include "core/Enum.h"
#include "core/ListenerList.h"
#include "core/Maps.h"

namespace core {

void registerClasses() {
  Object::registerClass();
  Function::registerClass();
  Array::registerClass();
  ListenerList::registerClass();
  StringMap::registerClass();
  IntMap::registerClass();
  ObjectMap::registerClass();
  EnumValue::registerClass();
}

}  // namespace core
