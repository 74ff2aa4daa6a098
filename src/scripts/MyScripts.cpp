/*
 * Registers MyScripts under its dotted name with a constructor without arguments.
 */
#include "scripts/MyScripts.h"

#include "core/ClassBuilder.h"

namespace scripts {

DD_DEFINE_CLASS(MyScripts, "scripts.MyScripts")

void MyScripts::registerClass() {
  core::ClassBuilder<MyScripts>(staticClass()).ctor<>();
}

}  // namespace scripts
