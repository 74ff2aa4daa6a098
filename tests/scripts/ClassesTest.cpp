// The game's classes as the engine finds them: by name, with their kind,
// creators, short names, own fields in order, methods, defaults and name map,
// and the setter's conversions; the declaration frame they are built on.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "behavior/ActorScript.h"
#include "behavior/SceneScript.h"
#include "core/Array.h"
#include "core/Class.h"
#include "core/Maps.h"
#include "core/Reflect.h"
#include "core/ThrownString.h"
#include "graphics/BitmapWrapper.h"
#include "platform/display/Bitmap.h"
#include "scripts/ScriptFrame.h"

namespace scripts {

// A scene script declared on the frame with one attribute of each kind the
// game uses and one method, so the frame is seen apart from any game class.
class FrameProbe : public com::tessary::behavior::SceneScript {
  // The macro declares init and declare inside the class, which is what allows their definitions
  // further down.
  DD_SCENE_SCRIPT(FrameProbe)
  double _Speed = 0;
  // The initialisers here differ from the defaults given in declare (0 against 20.0 for the speed,
  // false against true here), so a test can tell a constructed instance from one that was only
  // allocated.
  bool _LimitSpeed = false;
  core::Dynamic _AnimationCategory;
  core::Dynamic _CategoryHierarchy;
  // Declared as a list attribute without contents, so it starts as null and not as an empty list.
  core::Dynamic _DisableStatuses;
  double twice(double v) { return 2 * v; }
};

DD_DEFINE_SCENE_SCRIPT(FrameProbe)

void FrameProbe::declare(Declaration<Self>& d) {
  // The order of these calls is the order in which the class must report its fields. No call
  // passes a field name, yet "Limit Speed?" has to come out as _LimitSpeed, with the space and the
  // question mark dropped and an underscore in front.
  d.attr("Speed", &Self::_Speed, 20.0)
      .attr("Limit Speed?", &Self::_LimitSpeed, true)
      .attr("Animation Category", &Self::_AnimationCategory, core::Dynamic("Walking"))
      .listAttr("Category Hierarchy", &Self::_CategoryHierarchy, {"Jumping", "Walking"})
      .listAttr("Disable Statuses", &Self::_DisableStatuses)
      .method("twice", &Self::twice);
}

// The probe reacts to no events, but init is still listed ahead of its own methods and needs a
// definition.
void FrameProbe::init() {}

}  // namespace scripts

// Kept outside the unnamed namespace so that it can be called from another source file. It has to
// run before the tests that look up "scripts.FrameProbe" by name.
void registerTestClasses() {
  scripts::FrameProbe::registerClass();
}

namespace {

using com::tessary::behavior::ActorScript;
using com::tessary::behavior::SceneScript;
using com::tessary::behavior::Script;

// One row of the class table. The scene flag decides which base class is expected and how many
// arguments the constructor is given.
struct Expected {
  const char* name;
  bool scene;
  // Own fields without those of the base class. The comparison is by position, so a reordered
  // declaration fails just like a missing field.
  std::vector<std::string> fields;
  // Methods after init and forwardMessage.
  std::vector<std::string> methods;
};

const std::vector<std::string> kNone;
// Shared by the two patrolling behaviours; the second one adds its own fields behind these.
const std::vector<std::string> kPatrol = {"_startX", "_startY", "_speed",  "_goingDX", "_DXSX",
                                          "_startDOWN", "_UPDOWN", "_dist", "_distance"};

// The first list is taken by value, so appending to it leaves constants such as kPatrol unchanged.
std::vector<std::string> plus(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

const std::vector<Expected>& scriptClasses() {
  // Built on the first call, which comes from a running test, so kNone and kPatrol are already
  // initialised when the rows copy them.
  static const std::vector<Expected> classes = {
      {"scripts.SceneEvents_0", true, kNone, kNone},
      {"scripts.SceneEvents_1", true, kNone, kNone},
      {"scripts.SceneEvents_2", true, {"_IM", "_counter", "_Ycounter", "_Ycorr", "_draw", "_draw2"}, kNone},
      {"scripts.SceneEvents_3", true, {"_IM", "_counter", "_Ycounter", "_Ycorr", "_draw"}, kNone},
      {"scripts.SceneEvents_4", true, kNone, kNone},
      {"scripts.SceneEvents_5", true, kNone, kNone},
      {"scripts.SceneEvents_6", true, kNone, kNone},
      {"scripts.Design_0_0_Falling",
       false,
       {"_OldY", "_CanFall", "_FallRightAnimation", "_FallLeftAnimation", "_GroundY", "_AnimationCategory"},
       {"_customEvent_CheckFalling"}},
      {"scripts.Design_1_1_Walking",
       false,
       {"_MoveRightKey", "_MoveLeftKey", "_Acceleration", "_MaxWalkingSpeed", "_LimitSpeed", "_WalkRightAnimation",
        "_WalkLeftAnimation", "_IdleRightAnimation", "_IdleLeftAnimation", "_PreventWalking", "_DisableStatuses",
        "_AnimationCategory"},
       {"_customBlock_SlowToMax", "_customBlock_LimitSpeed", "_customBlock_PreventWalk",
        "_customBlock_GetMaxWalkSpeed", "_customBlock_MaxWalkSpeed", "_customBlock_GetWalkAccel",
        "_customBlock_WalkAccel", "_customBlock_AtMaxWalkingSpeed"}},
      {"scripts.Design_2_2_Jumping",
       false,
       {"_KeyReleased", "_CanJump", "_JumpKey", "_MaxJumpTime", "_JumpRightAnimation", "_JumpLeftAnimation",
        "_PreventJumping", "_ElapsedJumpTime", "_CurrentJumpTime", "_oldY", "_JumpingSlowdown", "_JumpSound",
        "_JumpForce", "_AnimationCategory", "_slowdown"},
       kNone},
      {"scripts.Design_3_3_AnimationManager",
       false,
       {"_PlayingOneTime", "_CurrentCategory", "_DefaultRightAnimation", "_DefaultLeftAnimation",
        "_CategoryHierarchy", "_CurrentIndex", "_RequestedIndex"},
       {"_customBlock_PlayOnce", "_customBlock_LoopAnim", "_customBlock_ClearCat", "_customBlock_GetCat",
        "_customBlock_CategorySameAs", "_customBlock_ClearAnimCat"}},
      {"scripts.Design_4_4_OnGround", false, {"_HitGround", "_LimitToTiles", "_ExcludedGroups"}, kNone},
      {"scripts.Design_5_5_AlwaysSimulate", false, {"_ContinuousCollision"}, kNone},
      {"scripts.Design_6_6_Slowdown",
       false,
       {"_RightKey", "_LeftKey", "_GroundSlowdown", "_AirSlowdown", "_DuckingSlowdown", "_MovingAirSlowdown",
        "_MovingGroundSlowdown"},
       kNone},
      {"scripts.Design_7_7_CameraFollowPlayer", false, {"_XOffset", "_YOffset"}, kNone},
      {"scripts.Design_8_8_shotB",
       false,
       {"_abi", "_SCSHO", "_IM", "_counter", "_distX", "_distY", "_distance", "_direction", "_like", "_lenght",
        "_actorINregionCounter"},
       kNone},
      {"scripts.Design_11_11_gameB", true, {"_timer", "_IM"}, kNone},
      {"scripts.Design_15_15_mov1B", false, kPatrol, {"_customEvent_abba"}},
      {"scripts.Design_19_19_movATTACKB", false,
       plus(kPatrol, {"_NotVisto", "_DX", "_player", "_Xdist", "_check"}), kNone},
      {"scripts.Design_24_24_playerLIFEB", false, {"_life", "_coll", "_lamp", "_visible"}, kNone},
      {"scripts.Design_25_25_enemyShotedB", false, {"_beccato"}, {"_customEvent_beccato"}},
      {"scripts.Design_29_29_gallinaB", false, {"_xx", "_yy", "_dist", "_DIST"}, kNone},
      {"scripts.Design_30_30_ragnoB", false, {"_xx", "_yy", "_dist"}, kNone},
      {"scripts.Design_35_35_rancolorB", false, {"_ran", "_col"}, kNone},
      {"scripts.Design_39_39_ranAnimB", false, {"_ran"}, kNone},
      {"scripts.ActorEvents_0", false, kNone, kNone},
      {"scripts.ActorEvents_21", false, kNone, kNone},
      {"scripts.ActorEvents_24", false, kNone, kNone},
      {"scripts.ActorEvents_26", false, kNone, kNone},
      {"scripts.ActorEvents_28", false, {"_Xdist", "_player", "_NotVisto"}, kNone},
      {"scripts.ActorEvents_30", false, kNone, kNone},
      {"scripts.ActorEvents_33", false, kNone, kNone},
      {"scripts.ActorEvents_35", false, {"_xx", "_yy"}, kNone},
      {"scripts.ActorEvents_37", false,
       {"_xx", "_yy", "_DistanceX", "_DistanceY", "_Distance", "_Direction", "_random"}, kNone},
      {"scripts.ActorEvents_39", false, kNone, kNone},
      {"scripts.ActorEvents_42", false, kNone, kNone},
      {"scripts.ActorEvents_46", false, kNone, kNone},
      {"scripts.ActorEvents_48", false, kNone, kNone},
      {"scripts.ActorEvents_51", false, {"_coll", "_dx", "_abi", "_xx", "_yy"}, kNone},
      {"scripts.ActorEvents_64", false, kNone, kNone},
      {"scripts.ActorEvents_67", false, kNone, kNone},
      {"scripts.ActorEvents_71", false, kNone, kNone},
      {"scripts.ActorEvents_73", false, kNone, kNone},
      {"scripts.ActorEvents_75", false, kNone, kNone},
      {"scripts.ActorEvents_78", false, kNone, kNone},
  };
  return classes;
}

// Creates an instance through the class's reflected constructor, as no script type is known here
// at compile time. The base class decides the argument count, so a wrong scene flag would pass the
// wrong number of arguments.
core::Ref<Script> create(const core::Class& cls, bool scene) {
  core::Ref<core::Object> made;
  if (scene) {
    // Scene scripts take two arguments and actor scripts three; the values after the leading 0 are
    // null, so the constructors have to cope without an actor or engine objects behind them.
    const core::Dynamic args[] = {core::Dynamic(0), core::Dynamic()};
    made = cls.createInstance(args);
  } else {
    const core::Dynamic args[] = {core::Dynamic(0), core::Dynamic(), core::Dynamic()};
    made = cls.createInstance(args);
  }
  return core::cast<Script>(made);
}

// The event classes without events of their own.
bool isEmptyEventClass(const std::string& name) {
  // The list is kept by hand and cannot be derived from the table: ActorEvents_71 has neither
  // fields nor methods there, yet it is not one of these.
  static const std::vector<std::string> empty = {
      "scripts.SceneEvents_0",  "scripts.SceneEvents_1",  "scripts.SceneEvents_4",  "scripts.SceneEvents_5",
      "scripts.SceneEvents_6",  "scripts.ActorEvents_0",  "scripts.ActorEvents_21", "scripts.ActorEvents_24",
      "scripts.ActorEvents_26", "scripts.ActorEvents_30", "scripts.ActorEvents_33", "scripts.ActorEvents_39",
      "scripts.ActorEvents_42", "scripts.ActorEvents_46", "scripts.ActorEvents_48", "scripts.ActorEvents_64",
      "scripts.ActorEvents_67"};
  return std::find(empty.begin(), empty.end(), name) != empty.end();
}

bool isBehaviour(const std::string& name) {
  // Searching backwards from position 0 can match only at the very start, so this is a prefix
  // test.
  return name.rfind("scripts.Design_", 0) == 0;
}

// Takes the table row by row and reaches the classes by name alone. Each row is checked first on
// the class itself, then on a constructed instance, then on one that was only allocated.
TEST(ScriptClassesTest, FortyFiveScriptClassesAndThePlainOneResolveByName) {
  // Seven scene event classes, 18 behaviours and 20 actor event classes. A row lost from the table
  // would otherwise go unnoticed, since the loop checks just what is listed.
  ASSERT_EQ(scriptClasses().size(), 45u);
  for (const Expected& e : scriptClasses()) {
    SCOPED_TRACE(e.name);
    const core::Class* cls = core::Class::forName(e.name);
    ASSERT_NE(cls, nullptr);
    ASSERT_NE(cls->parent(), nullptr);
    // Compares addresses, so the base class must be the direct parent and not a more distant one.
    EXPECT_EQ(cls->parent(), e.scene ? &SceneScript::staticClass() : &ActorScript::staticClass());
    // Skips the eight characters of "scripts.", so "scripts.Design_4_4_OnGround" must have the
    // short name "Design_4_4_OnGround".
    EXPECT_EQ(std::string(cls->shortName()), std::string(e.name).substr(8));
    EXPECT_EQ(cls->fieldNames(), e.fields);
    std::vector<std::string> methods = plus({"init", "forwardMessage"}, e.methods);
    EXPECT_EQ(cls->methodNames(), methods);
    // Own fields first, then the base class's.
    std::vector<std::string> all = cls->allFieldNames();
    // Stops here if the list is too short, because the range built next would run past its end.
    ASSERT_GE(all.size(), e.fields.size());
    EXPECT_EQ(std::vector<std::string>(all.begin(), all.begin() + e.fields.size()), e.fields);

    core::Ref<Script> s = create(*cls, e.scene);
    ASSERT_TRUE(s);
    EXPECT_EQ(&s->getClass(), cls);
    // Construction alone must not mark a script as initialised.
    EXPECT_FALSE(s->scriptInit);
    // The name map: "Actor" for behaviours on actors, then every attribute's
    // display name to its field.
    const bool mapsActor = !e.scene && isBehaviour(e.name);
    // The walking behaviour has 12 fields and so 13 entries. The scene behaviour gameB has two for
    // its two fields, and ActorEvents_28 has three for three, because neither of them maps
    // "Actor".
    ASSERT_EQ(s->nameMap->size(), e.fields.size() + (mapsActor ? 1 : 0));
    if (mapsActor) {
      EXPECT_EQ(s->nameMap->get(std::string("Actor")).toString(), "actor");
    }
    // "Actor" is left out because it leads to "actor", which is not among the class's own fields
    // and was checked just above.
    for (auto& [display, field] : *s->nameMap) {
      if (display != "Actor") {
        EXPECT_NE(std::find(e.fields.begin(), e.fields.end(), field.toString()), e.fields.end());
      }
    }
    // The creator that only allocates sets no defaults and no map entries.
    core::Ref<Script> bare = core::cast<Script>(cls->createEmptyInstance());
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->nameMap->size(), 0u);
    // An empty event class answers its hooks by name and files nothing.
    if (isEmptyEventClass(e.name)) {
      EXPECT_TRUE(e.fields.empty() && e.methods.empty());
      // The hooks are called by name with no listeners or events prepared, so these calls also
      // show that an empty class gets through them without an error.
      core::callMethod(*s, core::Name("init"), {});
      const core::Dynamic message[] = {core::Dynamic("anything")};
      core::callMethod(*s, core::Name("forwardMessage"), message);
      // The table of listeners may be absent or present without entries; both mean that nothing
      // was filed.
      EXPECT_TRUE(!s->propertyChangeListeners || s->propertyChangeListeners->size() == 0);
    }
  }
  // This class derives straight from Object and is no script, so it does not fit the table. It has
  // no init or forwardMessage either, and its constructor takes no arguments.
  const core::Class* plain = core::Class::forName("scripts.MyScripts");
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->parent(), &core::Object::staticClass());
  EXPECT_TRUE(plain->fieldNames().empty());
  EXPECT_TRUE(plain->methodNames().empty());
  EXPECT_TRUE(plain->createInstance({}));
}

// Samples the name map and the defaults together: a display name has to lead to the field, and
// reading that field by name has to give the value set by the constructor.
TEST(ScriptClassesTest, DisplayNamesMapToTheirFieldsWithTheConstructorsDefaults) {
  struct Case {
    const char* cls;
    const char* display;
    const char* field;
    core::Dynamic value;
  };
  // Names keep their case: "abi" becomes _abi and "X Offset" becomes _XOffset. An empty value, as
  // for "Move Right Key", expects the field to be null after construction.
  const Case cases[] = {
      {"scripts.Design_1_1_Walking", "Max Walking Speed", "_MaxWalkingSpeed", core::Dynamic(20.0)},
      {"scripts.Design_1_1_Walking", "Limit Speed?", "_LimitSpeed", core::Dynamic(false)},
      {"scripts.Design_1_1_Walking", "Acceleration", "_Acceleration", core::Dynamic(85.0)},
      {"scripts.Design_1_1_Walking", "Animation Category", "_AnimationCategory", core::Dynamic("Walking")},
      {"scripts.Design_1_1_Walking", "Move Right Key", "_MoveRightKey", core::Dynamic()},
      {"scripts.Design_2_2_Jumping", "Max Jump Time", "_MaxJumpTime", core::Dynamic(0.075)},
      {"scripts.Design_2_2_Jumping", "Jump Force", "_JumpForce", core::Dynamic(35.0)},
      {"scripts.Design_6_6_Slowdown", "Air Slowdown", "_AirSlowdown", core::Dynamic(0.99)},
      {"scripts.Design_7_7_CameraFollowPlayer", "X Offset", "_XOffset", core::Dynamic(0.0)},
      {"scripts.Design_8_8_shotB", "abi", "_abi", core::Dynamic(true)},
      {"scripts.Design_19_19_movATTACKB", "NotVisto", "_NotVisto", core::Dynamic(true)},
      {"scripts.ActorEvents_28", "NotVisto", "_NotVisto", core::Dynamic(true)},
      {"scripts.ActorEvents_37", "random", "_random", core::Dynamic(true)},
      {"scripts.ActorEvents_37", "Distance X", "_DistanceX", core::Dynamic(0.0)},
      {"scripts.Design_35_35_rancolorB", "col", "_col", core::Dynamic(0)},
      {"scripts.Design_3_3_AnimationManager", "Current Category", "_CurrentCategory", core::Dynamic("")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.cls) + " " + c.display);
    const core::Class* cls = core::Class::forName(c.cls);
    ASSERT_NE(cls, nullptr);
    // The rows hold actor scripts only, hence the fixed false; a scene script added here would be
    // given one argument too many.
    core::Ref<Script> s = create(*cls, false);
    EXPECT_EQ(s->toInternalName(c.display), c.field);
    EXPECT_EQ(core::getField(*s, core::Name(c.field)), c.value);
  }
  // The default hierarchy is a fresh list of nine categories per instance.
  const core::Class* manager = core::Class::forName("scripts.Design_3_3_AnimationManager");
  // Two instances are needed to show that the list is not shared. With a shared list, a change to
  // one actor's hierarchy would show up on the others.
  core::Ref<Script> one = create(*manager, false), two = create(*manager, false);
  auto* list = core::getField(*one, core::Name("_CategoryHierarchy")).as<core::Array>();
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->size(), 9u);
  // The order carries meaning, since a category nearer the front wins over one further back; the
  // two ends are checked as samples.
  EXPECT_EQ(list->get(0).toString(), "Ground Pounding");
  EXPECT_EQ(list->get(8).toString(), "Walking");
  EXPECT_NE(list, core::getField(*two, core::Name("_CategoryHierarchy")).as<core::Array>());
}

// Covers a field typed to one class of object. Assigning an object of another class raises no
// error and leaves null to be read, while a proper wrapper is stored as it is.
TEST(ScriptClassesTest, AnImageWrapperFieldKeepsOnlyAnImageWrapper) {
  core::Ref<Script> title = create(*core::Class::forName("scripts.SceneEvents_3"), true);
  const core::Name im("_IM");
  // An array is an object too, so this shows that the setter looks at the class and not just at
  // whether it was given an object.
  core::setField(*title, im, core::Dynamic(core::make<core::Array>()));
  EXPECT_TRUE(core::getField(*title, im).isNull());
  auto wrapper = core::make<com::tessary::graphics::BitmapWrapper>(core::make<platform::display::Bitmap>());
  core::setField(*title, im, core::Dynamic(wrapper));
  // Compares addresses: the field must hold the very wrapper that was given and not a copy.
  EXPECT_EQ(core::getField(*title, im).asObject(), wrapper.get());
}

TEST(ScriptClassesTest, TheActorIdentifierIsAStaticReachedThroughTheClass) {
  const core::Class* game = core::Class::forName("scripts.Design_11_11_gameB");
  ASSERT_NE(game, nullptr);
  // The table lists no methods for this class, so the static has to be found here while staying
  // out of methodNames.
  ASSERT_NE(game->findStatic(core::Name("_customBlock_GetActorID")), nullptr);
  // One null argument stands in the actor's place, and the answer to it is the number 0.
  const core::Dynamic none[] = {core::Dynamic()};
  EXPECT_EQ(core::callStatic(*game, core::Name("_customBlock_GetActorID"), none), core::Dynamic(0.0));
}

// Repeats the checks made on the game's classes on a probe whose declaration is in plain view
// above. A failure here points to the frame, while a failure in the table alone points to a single
// class.
TEST(ScriptFrameTest, TheDeclarationGivesFieldsInOrderDefaultsNameMapAndMethods) {
  const core::Class* cls = core::Class::forName("scripts.FrameProbe");
  ASSERT_NE(cls, nullptr);
  EXPECT_EQ(cls->parent(), &SceneScript::staticClass());
  const std::vector<std::string> fields = {"_Speed", "_LimitSpeed", "_AnimationCategory", "_CategoryHierarchy",
                                           "_DisableStatuses"};
  EXPECT_EQ(cls->fieldNames(), fields);
  EXPECT_EQ(cls->methodNames(), plus({"init", "forwardMessage"}, {"twice"}));
  // Own fields first, then the base class's.
  const std::vector<std::string> all = cls->allFieldNames();
  // Strictly more, so the base class must add at least one field; otherwise the order of own and
  // inherited fields would not be tested.
  ASSERT_GT(all.size(), fields.size());
  EXPECT_EQ(std::vector<std::string>(all.begin(), all.begin() + fields.size()), fields);

  core::Ref<Script> one = create(*cls, true);
  ASSERT_TRUE(one);
  struct Case {
    const char* display;
    const char* field;
    core::Dynamic value;
  };
  // Four of the five attributes; the filled list is compared by its contents further down.
  const Case cases[] = {
      {"Speed", "_Speed", core::Dynamic(20.0)},
      {"Limit Speed?", "_LimitSpeed", core::Dynamic(true)},
      {"Animation Category", "_AnimationCategory", core::Dynamic("Walking")},
      {"Disable Statuses", "_DisableStatuses", core::Dynamic()},
  };
  // Five fields give five entries, without "Actor", because the probe is a scene script.
  EXPECT_EQ(one->nameMap->size(), fields.size());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.display);
    EXPECT_EQ(one->toInternalName(c.display), c.field);
    EXPECT_EQ(core::getField(*one, core::Name(c.field)), c.value);
  }
  // A list default is a fresh list for every instance.
  core::Ref<Script> two = create(*cls, true);
  auto* list = core::getField(*one, core::Name("_CategoryHierarchy")).as<core::Array>();
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->size(), 2u);
  EXPECT_EQ(list->get(0).toString(), "Jumping");
  // Equal contents are not enough: the two instances must hold different list objects.
  EXPECT_NE(list, core::getField(*two, core::Name("_CategoryHierarchy")).as<core::Array>());

  const core::Dynamic three[] = {core::Dynamic(3)};
  // The whole number 3 is converted to the method's double parameter, and the result comes back as
  // 6.0.
  EXPECT_EQ(core::callMethod(*one, core::Name("twice"), three), core::Dynamic(6.0));

  // The creator that only allocates sets no defaults and no map entries.
  core::Ref<Script> bare = core::cast<Script>(cls->createEmptyInstance());
  ASSERT_TRUE(bare);
  EXPECT_EQ(bare->nameMap->size(), 0u);
  // Reads the member's own initialiser and not the declared 20.0.
  EXPECT_EQ(core::getField(*bare, core::Name("_Speed")), core::Dynamic(0.0));
  EXPECT_TRUE(core::getField(*bare, core::Name("_CategoryHierarchy")).isNull());
}

// Writes through the reflected setter with values of other kinds than the field, then with a name
// the class does not have.
TEST(ScriptFrameTest, TheSetterConvertsByTheFieldsKindAndRefusesOtherNames) {
  core::Ref<Script> s = create(*core::Class::forName("scripts.FrameProbe"), true);
  const core::Name limit("_LimitSpeed");
  // 0.5 is stored as false, as if cut to a whole number first, while -2 counts as true, so the
  // rule is not "greater than zero".
  const std::pair<core::Dynamic, bool> booleans[] = {
      {core::Dynamic(0.5), false}, {core::Dynamic(1), true}, {core::Dynamic(-2), true}, {core::Dynamic(0), false}};
  for (const auto& [given, stored] : booleans) {
    core::setField(*s, limit, given);
    EXPECT_EQ(core::getField(*s, limit), core::Dynamic(stored)) << given.toString();
  }
  // A whole number written to the double field reads back as 12.0.
  core::setField(*s, core::Name("_Speed"), core::Dynamic(12));
  EXPECT_EQ(core::getField(*s, core::Name("_Speed")), core::Dynamic(12.0));
  // Caught by hand because the wording of the message is checked as well, including the field name
  // in it.
  try {
    core::setField(*s, core::Name("_NoSuchField"), core::Dynamic(1));
    FAIL() << "no error";
  } catch (const core::ThrownString& e) {
    EXPECT_EQ(e.text(), "Invalid field:_NoSuchField");
  }
}

}  // namespace
