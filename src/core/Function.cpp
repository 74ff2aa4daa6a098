#include "core/Function.h"

#include "core/ClassBuilder.h"

namespace core {

DD_DEFINE_CLASS(Function, "Function")

void Function::registerClass() { ClassBuilder<Function>{staticClass()}; }

Ref<Function> Function::make(Fn fn) { return Ref<Function>(new Function(std::move(fn))); }

Ref<Function> Function::bound(const Object* target, const void* key, Fn fn) {
  return Ref<Function>(new Function(std::move(fn), target, key));
}

}  // namespace core
