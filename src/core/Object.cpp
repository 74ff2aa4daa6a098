/*
 * Gives the root class its defaults: the class name as text, and no fields beyond the registered
 * ones.
 */
#include "core/Object.h"

#include "core/ClassBuilder.h"

namespace core {

Class& Object::staticClass() {
  // Built on first use, unlike the plain static of DD_DEFINE_CLASS.
  static Class c{"Object"};
  return c;
}

const Class& Object::getClass() const { return staticClass(); }

std::string Object::toString() const { return getClass().name(); }

bool Object::getDynamicField(const Name&, Dynamic&) const { return false; }
bool Object::setDynamicField(const Name&, const Dynamic&) { return false; }

void Object::registerClass() {
  ClassBuilder<Object>(staticClass()).method("toString", &Object::toString);
}

}  // namespace core
