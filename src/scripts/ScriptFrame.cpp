/*
 * Protects actor scripts that are called by name: guardActorMethods wraps the registered methods
 * so that requireActor runs first and raises the error before any member is read.
 */
#include "scripts/ScriptFrame.h"

#include <memory>

#include "behavior/ActorScript.h"
#include "core/Class.h"
#include "models/Actor.h"
#include "utils/NullAccess.h"

namespace scripts {

com::tessary::models::Actor* ownerOf(core::Args args) {
  return args.size() > 1 ? args[1].as<com::tessary::models::Actor>() : nullptr;
}

void requireActor(const com::tessary::behavior::ActorScript& script) {
  if (!script.actor) com::tessary::utils::throwNullAccess();
}

void guardActorMethods(core::Class& cls) {
  for (const std::string& name : cls.methodNames()) {
    if (name == "forwardMessage") continue;
    // The class is being registered: its members are still its builder's to
    // change, and no lookup has seen them yet.
    auto* member = const_cast<core::Member*>(cls.findOwnMember(core::Name(name)));
    if (!member || member->type != core::Member::Type::Method) continue;
    // The copy is taken before callFn is replaced; a wrapper that called the live member would
    // call itself without end.
    auto original = std::make_shared<const core::Member>(*member);
    member->callFn = [original](core::Object& self, core::Args args) {
      requireActor(dynamic_cast<const com::tessary::behavior::ActorScript&>(self));
      return original->invoke(self, args, *original);
    };
    // Calls enter through invoke, so it too must be redirected, or the new callFn would be
    // bypassed.
    member->invoke = [](core::Object& self, core::Args args, const core::Member& m) { return m.callFn(self, args); };
  }
}

}  // namespace scripts
