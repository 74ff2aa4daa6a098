/*
 * Forwards a behaviour's calls to the actor it is attached to and registers them for scripts by
 * name. A missing actor is tolerated throughout: getValue() and shout() answer null, setValue()
 * and disableThisBehavior() do nothing.
 */
#include "behavior/ActorScript.h"

#include "behavior/Behavior.h"
#include "core/ClassBuilder.h"
#include "models/Actor.h"

namespace com::tessary::behavior {

DD_DEFINE_CLASS(ActorScript, "com.tessary.behavior.ActorScript")

void ActorScript::registerClass() {
  using A = ActorScript;
  core::ClassBuilder<A>(staticClass())
      .parent<Script>()
      .ctor<models::Actor*>()
      .field("actor", &A::actor)
      .method("disableThisBehavior", &A::disableThisBehavior)
      .method("getValue", &A::getValue)
      .method("setValue", &A::setValue)
      .method("shout", &A::shout);
}

ActorScript::ActorScript(models::Actor* actor) : actor(actor) {}

// Defined here because the header only declares Actor, while releasing the actor reference needs
// the full type.
ActorScript::~ActorScript() = default;

void ActorScript::disableThisBehavior() {
  // This constructor does not set wrapper, so it is tested too; its name is the key the actor
  // knows the behaviour by.
  if (actor && wrapper) actor->disableBehavior(wrapper->name);
}

core::Dynamic ActorScript::getValue(const std::string& behaviorName, const std::string& attributeName) {
  return actor ? actor->getValue(behaviorName, attributeName) : Dynamic();
}

void ActorScript::setValue(const std::string& behaviorName, const std::string& attributeName,
                           const Dynamic& value) {
  if (actor) actor->setValue(behaviorName, attributeName, value);
}

core::Dynamic ActorScript::shout(const std::string& msg, const Ref<core::Array>& args) {
  return actor ? actor->shout(msg, args.get()) : Dynamic();
}

}  // namespace com::tessary::behavior
