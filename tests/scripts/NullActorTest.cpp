// Actor scripts without an actor, as a script calling by name can make them:
// init, their methods and the listeners they filed refuse with a thrown text
// instead of reading through the missing actor.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScriptFixture.h"
#include "behavior/ActorScript.h"
#include "core/Class.h"
#include "core/Reflect.h"
#include "core/ThrownString.h"

namespace null_actor_test {

using com::tessary::behavior::ActorScript;

// The event classes with no events: their init reads nothing.
bool readsNoActor(const std::string& name) {
  static const std::vector<std::string> empty = {
      "scripts.ActorEvents_0",  "scripts.ActorEvents_21", "scripts.ActorEvents_24", "scripts.ActorEvents_26",
      "scripts.ActorEvents_30", "scripts.ActorEvents_33", "scripts.ActorEvents_39", "scripts.ActorEvents_42",
      "scripts.ActorEvents_46", "scripts.ActorEvents_48", "scripts.ActorEvents_64", "scripts.ActorEvents_67"};
  for (const std::string& e : empty)
    if (e == name) return true;
  return false;
}

// The call by name; the text it threw, or "" when it returned.
std::string refusal(core::Object& target, const std::string& method, size_t arity) {
  const std::vector<core::Dynamic> nulls(arity);
  try {
    core::callMethod(target, core::Name(method), nulls);
  } catch (const core::ThrownString& e) {
    return e.text().empty() ? "(empty text)" : e.text();
  }
  return "";
}

TEST(NullActorTest, EveryActorScriptMadeByNameWithoutAnActorRefusesItsCalls) {
  scripts_test::Fixture f;
  size_t classes = 0;
  for (const core::Class* cls : core::Class::all()) {
    if (cls->name().rfind("scripts.", 0) != 0 || cls->parent() != &ActorScript::staticClass()) continue;
    SCOPED_TRACE(cls->name());
    ++classes;
    // As the by-name `new` makes it: no arguments, and the game's (0, null, null).
    const core::Dynamic gameArgs[] = {core::Dynamic(0), core::Dynamic(), core::Dynamic()};
    for (core::Args args : {core::Args{}, core::Args(gameArgs)}) {
      core::Ref<ActorScript> script = core::cast<ActorScript>(cls->createInstance(args));
      ASSERT_TRUE(script);
      ASSERT_FALSE(script->actor);
      const bool refuses = !readsNoActor(cls->name());
      EXPECT_EQ(refusal(*script, "init", 0), refuses ? "Null Object Reference" : "");
      EXPECT_EQ(refusal(*script, "forwardMessage", 1), "");
      for (const std::string& method : cls->methodNames()) {
        if (method == "init" || method == "forwardMessage") continue;
        SCOPED_TRACE(method);
        const core::Member* m = cls->findOwnMember(core::Name(method));
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(refusal(*script, method, m->arity), "Null Object Reference");
      }
    }
  }
  EXPECT_EQ(classes, 37u);
}

// A script attached to an actor files its listeners and tasks in init; with
// its `actor` written null by name afterwards, each of them refuses when it
// comes due (traced, the step goes on) and the others keep running.
TEST(NullActorTest, ListenersFiledByInitRefuseOnceTheActorIsWrittenNull) {
  struct Case {
    const char* classname;
    const char* behaviour;
  };
  const Case cases[] = {
      {"scripts.Design_4_4_OnGround", "On Ground"},           // when-updated and collision listeners
      {"scripts.Design_1_1_Walking", "Walking"},              // when-updated listener
      {"scripts.Design_24_24_playerLIFEB", "playerLIFEB"},    // a periodic task
      {"scripts.ActorEvents_71", "ActorEvents_71"},           // a periodic and a later task
      {"scripts.Design_29_29_gallinaB", "gallinaB"},          // a periodic task
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.classname);
    scripts_test::Fixture f;
    auto actor = f.scene.place(f.scene.type(0, 0, f.scene.sprite(32, 32)), 100, 100);
    core::Ref<com::tessary::behavior::Script> script = f.attachByName(&*actor, c.behaviour, c.classname);
    ASSERT_TRUE(script);
    f.step(2);
    core::setField(*script, core::Name("actor"), core::Dynamic());
    ASSERT_FALSE(core::cast<ActorScript>(script)->actor);
    f.step(300);
    EXPECT_EQ(refusal(*script, "init", 0), "Null Object Reference");
  }
}

}  // namespace null_actor_test
