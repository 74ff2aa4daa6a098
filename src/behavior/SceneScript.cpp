/*
 * Registers the scene script as a child of Script, constructible by name without arguments.
 */
#include "behavior/SceneScript.h"

#include "core/ClassBuilder.h"

namespace com::tessary::behavior {

DD_DEFINE_CLASS(SceneScript, "com.tessary.behavior.SceneScript")

void SceneScript::registerClass() {
  core::ClassBuilder<SceneScript>(staticClass()).parent<Script>().ctor<>();
}

}  // namespace com::tessary::behavior
