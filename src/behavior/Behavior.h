#pragma once
// A behaviour: a definition read from the behaviour file (no owner, no
// engine, no script) or a use attached to a scene or an actor, which finds
// its script class by name, makes its script, copies the attribute values
// into it and runs its init. Owns its attribute map and its script; refers to
// its owner and the engine by plain pointers, since the owner holds the
// manager that holds this behaviour.

#include <cstdint>
#include <string>

#include "core/Maps.h"
#include "core/Name.h"

namespace core {
class Class;
}
namespace com::tessary {
class Engine;
}

namespace com::tessary::behavior {

class Script;

class Behavior : public core::Object {
  DD_OBJECT(Behavior)

 public:
  // With an engine, looks the script class up by classname; a class that is
  // not a script counts as none.
  Behavior(core::Object* parent, Engine* engine, int32_t ID, std::string name, std::string classname,
           bool enabled, bool drawable, core::Ref<core::StringMap> attributes, std::string type,
           bool isEvent);
  ~Behavior() override;

  // The owner: the engine for a scene behaviour, the actor for an actor
  // behaviour; null in a definition.
  core::Object* parent = nullptr;
  Engine* engine = nullptr;
  bool enabled;
  bool drawable;
  bool isEvent;
  int32_t ID;
  std::string name;
  // "actor" for a behaviour attached to an actor; anything else is a scene's.
  std::string type;
  std::string classname;
  // The script class, a subclass of Script; null without an engine or class.
  const core::Class* cls = nullptr;
  core::Ref<Script> script;
  // Attribute identifier in decimal to Attribute.
  core::Ref<core::StringMap> attributes;
  // The last message said or shouted to this behaviour's script: the name
  // keeps the member the script's class answered with, so a message that
  // keeps coming is not looked up again.
  std::string lastMessage;
  core::Name lastMessageName{std::string_view()};

  // Makes a new script (replacing the one before), copies the attributes
  // into it and, unless ignore is set, runs its init. Without a usable class
  // or owner the script is an empty scene script that got nothing.
  void initScript(bool ignore = false);
  // Writes every visible attribute's run-time value into the script's field.
  void initAttributes();
  // Lets go of the script, clearing what it registered on itself.
  void dropScript();
};

}  // namespace com::tessary::behavior
