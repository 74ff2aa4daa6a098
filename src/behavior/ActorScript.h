#pragma once
// The base of behaviours attached to an actor: the script knows its actor,
// switches off its behaviour on that actor only, and reads, writes and shouts
// to the actor's behaviours. Holds its actor.

#include "behavior/Script.h"

namespace com::tessary::models {
class Actor;
}

namespace com::tessary::behavior {

class ActorScript : public Script {
  DD_OBJECT(ActorScript)

 public:
  explicit ActorScript(models::Actor* actor);
  ~ActorScript() override;

  // Set by the constructor; attribute copying never overwrites it.
  Ref<models::Actor> actor;

  // Disables this script's behaviour on its actor.
  void disableThisBehavior() override;

  // The actor's own getValue, setValue and shout.
  Dynamic getValue(const std::string& behaviorName, const std::string& attributeName);
  void setValue(const std::string& behaviorName, const std::string& attributeName, const Dynamic& value);
  Dynamic shout(const std::string& msg, const Ref<core::Array>& args);
};

}  // namespace com::tessary::behavior
