/*
 * Registers a class without members of its own for creation by name.
 */
#include "scripts/SplashBox.h"

#include "core/ClassBuilder.h"

namespace scripts {

DD_DEFINE_CLASS(SplashBox, "scripts.SplashBox")

void SplashBox::registerClass() { core::ClassBuilder<SplashBox>(staticClass()).ctor<>(); }

}  // namespace scripts
