/*
 * Defines Function's class object and registers it with no members.
 */
#include "core/Function.h"

#include "core/ClassBuilder.h"

namespace core {

DD_DEFINE_CLASS(Function, "Function")

void Function::registerClass() { ClassBuilder<Function>{staticClass()}; }

}  // namespace core
