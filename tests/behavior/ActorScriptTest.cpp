// Actor scripts: their actor, attribute values naming actors, switching
// themselves off, reaching the actor's behaviours, the group of a collision's
// other side, and what they answer by name.
#include <set>

#include "BehaviorFixture.h"
#include "box2D/collision/shapes/B2PolygonShape.h"
#include "box2D/dynamics/B2Body.h"
#include "box2D/dynamics/B2Fixture.h"
#include "box2D/dynamics/B2FixtureDef.h"
#include "models/actor/Collision.h"
#include "models/actor/Group.h"

namespace behavior_test {
namespace {

using com::tessary::models::actor::Collision;
using com::tessary::models::actor::Group;

class ActorScriptTest : public ActorBehaviorTest {};

TEST_F(ActorScriptTest, ActorAttributes) {
  // An actor with identifier 0 has to exist here. Without it, the null checks further down would
  // also pass if empty or unreadable text were taken as 0, because looking up actor 0 would find
  // nobody.
  auto zero = actor(0);
  auto other = actor(5);
  auto attributes = core::make<core::StringMap>();
  // "Target" reaches the field target through the nameMap entry set in Chase's constructor, while
  // "buddy" has no entry there and is the field's own name.
  addAttribute(*attributes, 1, "Target", "actor", Dynamic("thisactor"));
  addAttribute(*attributes, 2, "buddy", "actor", Dynamic("5"));
  addAttribute(*attributes, 3, "actor", "actor", Dynamic("5"));  // the script's own actor stays
  auto hero = actor(1, {{"Chase", "scripts.Chase"}}, 100, attributes);
  Chase* c = script(*hero, "Chase");
  ASSERT_TRUE(c);
  EXPECT_EQ(c->target.asObject(), static_cast<core::Object*>(hero.get())) << "thisactor is the owner";
  EXPECT_EQ(c->buddy.get(), other.get());
  EXPECT_EQ(c->actor.get(), hero.get());

  // Unset and text-without-number actor attributes give null, not actor 0.
  auto unset = core::make<core::StringMap>();
  addAttribute(*unset, 1, "Target", "actor", Dynamic());
  addAttribute(*unset, 2, "buddy", "actor", Dynamic("abc"));
  // An attribute that resolves to nobody must not keep the script from being made: both reads go
  // through script(), which gives null when the behaviour has no Chase.
  auto lone = actor(2, {{"Chase", "scripts.Chase"}}, 100, unset);
  EXPECT_TRUE(script(*lone, "Chase")->target.isNull());
  EXPECT_EQ(script(*lone, "Chase")->buddy, nullptr);

  // On a scene behaviour "thisactor" names nobody.
  auto sceneAttributes = core::make<core::StringMap>();
  addAttribute(*sceneAttributes, 1, "target", "actor", Dynamic("thisactor"));
  // The parent passed here is the engine, so there is no actor for "thisactor" to stand for. Walk
  // has no nameMap entry for "target", so the attribute names the field directly.
  auto b = core::make<Behavior>(&engine, &engine, 1, "Walk", "scripts.Walk", true, false, sceneAttributes,
                                "scene", false);
  b->initScript();
  auto* walk = dynamic_cast<Walk*>(b->script.get());
  ASSERT_TRUE(walk);
  EXPECT_TRUE(walk->target.isNull());
  // Failing to resolve the actor is quiet: the field stays null and no trace line is raised.
  EXPECT_EQ(traces.take(), std::vector<std::string>{});
  b->dropScript();  // as its manager's destroy would: the script holds its behaviour
}

TEST_F(ActorScriptTest, DisableThisBehaviorReachesOnlyItsOwnActor) {
  auto a = actor(1, {{"Chase", "scripts.Chase"}});
  auto b = actor(2, {{"Chase", "scripts.Chase"}});
  // Three behaviours now share the name "Chase": one on each actor and one in the engine's scene
  // manager, the last with the class scripts.Walk. A call that switched off by name alone, without
  // keeping to its own manager, would show up in one of the checks below.
  auto sceneChase = core::make<Behavior>(&engine, &engine, 1, "Chase", "scripts.Walk", true, false,
                                         core::make<core::StringMap>(), "scene", false);
  engine.behaviors->add(sceneChase);
  sceneChase->initScript();
  script(*a, "Chase")->disableThisBehavior();
  EXPECT_FALSE(a->isBehaviorEnabled("Chase"));
  EXPECT_TRUE(b->isBehaviorEnabled("Chase"));
  EXPECT_TRUE(engine.behaviors->isBehaviorEnabled("Chase"));
  // Called by name this time, on the scene's script. It must switch off the scene's behaviour and
  // still leave the second actor's alone.
  core::callMethod(*sceneChase->script, "disableThisBehavior", {});
  EXPECT_FALSE(engine.behaviors->isBehaviorEnabled("Chase"));
  EXPECT_TRUE(b->isBehaviorEnabled("Chase"));
}

TEST_F(ActorScriptTest, ValuesAndShoutsGoThroughTheActor) {
  // Both behaviours use the same class, so only the behaviour name can tell their scripts apart in
  // the calls below.
  auto a = actor(1, {{"Chase", "scripts.Chase"}, {"Other", "scripts.Chase"}});
  // Starting the actor logged an init line for each behaviour; they are dropped so that the last
  // comparison sees only the hops.
  Journal::take();
  Chase& c = *script(*a, "Chase");
  // Set from the script of "Chase" on the script of "Other": the value is read back once straight
  // from the field and once through getValue, so a fault in either direction shows.
  c.setValue("Other", "speed", Dynamic(4.5));
  EXPECT_EQ(script(*a, "Other")->speed, 4.5);
  EXPECT_EQ(c.getValue("Other", "speed").toFloat(), 4.5);
  // A shout takes the message name and an array of arguments. Here hop is called with 9 on both
  // scripts, each logs and returns its argument, and the shout answers 9. The journal then shows
  // the order in which the behaviours were attached.
  const Dynamic shout[] = {Dynamic("hop"),
                           Dynamic(core::make<core::Array>(std::vector<Dynamic>{Dynamic(9)}))};
  EXPECT_EQ(core::callMethod(c, "shout", shout).toInt(), 9);
  EXPECT_EQ(Journal::take(), (std::vector<std::string>{"hop Chase", "hop Other"}));
}

TEST_F(ActorScriptTest, AnActorParentOfASceneBehaviourFallsBack) {
  auto a = actor(1);
  // The type says "scene" but the parent is an actor, the mismatch that makes initScript give up
  // on scripts.Walk.
  auto b = core::make<Behavior>(a.get(), &engine, 1, "Walk", "scripts.Walk", true, false,
                                core::make<core::StringMap>(), "scene", false);
  b->initScript();
  // The class objects are compared by address, because Walk is a SceneScript too and a cast would
  // accept it. The behaviour must end up with a plain SceneScript, not with no script at all.
  EXPECT_EQ(&b->script->getClass(), &SceneScript::staticClass());
  EXPECT_EQ(traces.take(),
            (std::vector<std::string>{"Scene behavior Walk failed to init because parent is actor.  "
                                      "Open and save the actor to resolve this error."}));
}

TEST_F(ActorScriptTest, TheGroupOfACollisionsOtherSide) {
  auto a = actor(1, {{"Chase", "scripts.Chase"}});
  Chase& c = *script(*a, "Chase");
  // The actor helper places everyone in group 3, so this is the actor's own group; group 4 serves
  // as the other answer.
  auto* own = engine.getGroup(3);
  auto* enemies = engine.getGroup(4);
  ASSERT_TRUE(own && enemies);
  // With neither a shape nor a collision record, the actor's own group is the answer, along with a
  // warning. Taking the traces here empties them, so the check at the end covers only the calls
  // made with a fixture.
  EXPECT_EQ(c.internalGetGroup(a.get(), Dynamic(), Dynamic()), own);
  EXPECT_EQ(traces.take(), (std::vector<std::string>{"internalGetGroup - Warning - null shape passed in"}));

  ASSERT_TRUE(a->body);
  auto* fixture = a->body->getFixtureList();
  ASSERT_TRUE(fixture);
  // The fixture's group is remembered because the next steps overwrite it on a live body; it is
  // put back at the end.
  const int32_t kept = fixture->groupID;
  // The fixture now says 4 while the actor still says 3, so getting the enemies proves that the
  // fixture's group comes first.
  fixture->groupID = 4;
  EXPECT_EQ(c.internalGetGroup(a.get(), Dynamic(fixture), Dynamic()), enemies);
  // With -1000 on the fixture the group is read from the actor instead. The actor is moved to 4
  // for this, since leaving it at 3 could not be told from the answer for its own group.
  fixture->groupID = -1000;
  a->groupID = 4;
  EXPECT_EQ(c.internalGetGroup(a.get(), Dynamic(fixture), Dynamic()), enemies) << "from the body's actor";
  a->groupID = 3;
  fixture->groupID = kept;
  EXPECT_TRUE(traces.take().empty());
}

class SimpleActorScriptTest : public ActorBehaviorTest {
 protected:
  // Passing false builds the scene without a physics world, so the groups have to come from the
  // collision record and not from a shape.
  SimpleActorScriptTest() : ActorBehaviorTest(false) {}
};

TEST_F(SimpleActorScriptTest, WithoutPhysicsTheRecordCarriesTheGroups) {
  auto a = actor(1, {{"Chase", "scripts.Chase"}});
  // Both actors were placed in group 3, yet the record gives the second one group 4. The last
  // check therefore passes only if the record's groupB is used and not the actor's own group.
  auto b = actor(2);
  auto record = core::make<Collision>();
  record->actorA = a;
  record->actorB = b;
  record->groupA = 3;
  record->groupB = 4;
  Chase& c = *script(*a, "Chase");
  EXPECT_EQ(c.internalGetGroup(a.get(), Dynamic(), Dynamic(record)), engine.getGroup(3));
  EXPECT_EQ(c.internalGetGroup(b.get(), Dynamic(), Dynamic(record)), engine.getGroup(4));
}

// Every member a script answers by name, through its class chain up to Script.
std::set<std::string> names(const core::Class& cls, bool methods) {
  // A set, because an override such as init can be registered by a class and again by its parent,
  // and must count once.
  std::set<std::string> all;
  // The walk stops before core::Object, so what every object answers is left out, and a chain that
  // never reaches it ends at the null parent.
  for (const core::Class* c = &cls; c && c != &core::Object::staticClass(); c = c->parent())
    for (const std::string& n : methods ? c->methodNames() : c->fieldNames()) all.insert(n);
  return all;
}

// The names in one set and not in the other, for the failure message.
std::string difference(const std::set<std::string>& a, const std::set<std::string>& b) {
  std::string out;
  // One direction only; the callers run it twice with the arguments swapped to get the extra names
  // and the missing ones.
  for (const std::string& n : a)
    if (!b.count(n)) out += " " + n;
  return out;
}

// The comparisons are exact in both directions, so registering a script member, renaming one or
// dropping one has to be matched in these lists.
TEST(ScriptMembers, ActorAndSceneScriptsAnswerTheirMembersByName) {
  const std::set<std::string> sceneMethods = {"toInternalName",
                                              "forwardMessage",
                                              "clearListeners",
                                              "internalGetGroup",
                                              "init",
                                              "addMobileKeyboardListener",
                                              "addMobileAdListener",
                                              "addGameCenterListener",
                                              "addWhenCreatedListener",
                                              "addWhenKilledListener",
                                              "addWhenUpdatedListener",
                                              "addWhenDrawingListener",
                                              "addActorEntersRegionListener",
                                              "addActorExitsRegionListener",
                                              "addActorPositionListener",
                                              "addActorTypeGroupPositionListener",
                                              "addSwipeListener",
                                              "addMultiTouchStartListener",
                                              "addMultiTouchMoveListener",
                                              "addMultiTouchEndListener",
                                              "addKeyStateListener",
                                              "addAnyKeyPressedListener",
                                              "addAnyKeyReleasedListener",
                                              "addAnyGamepadPressedListener",
                                              "addAnyGamepadReleasedListener",
                                              "addMousePressedListener",
                                              "addMouseReleasedListener",
                                              "addMouseMovedListener",
                                              "addMouseDraggedListener",
                                              "addMouseOverActorListener",
                                              "addPropertyChangeListener",
                                              "propertyChanged",
                                              "addCollisionListener",
                                              "addSceneCollisionListener",
                                              "addWhenTypeGroupCreatedListener",
                                              "addWhenTypeGroupKilledListener",
                                              "addSoundListener",
                                              "addFocusChangeListener",
                                              "addPauseListener",
                                              "addFullscreenListener",
                                              "addGameScaleListener",
                                              "addScreenSizeListener",
                                              "disableThisBehavior",
                                              "tweenNumber",
                                              "abortTweenNumber",
                                              "pauseTweens",
                                              "unpauseTweens"};
  const std::set<std::string> sceneFields = {
      "wrapper", "propertyChangeListeners", "equalityPairs", "checkProperties",
      "nameMap", "attributeTweens",         "scriptInit"};
  // A set silently drops a name typed twice, so the count guards the list itself: 47 names must
  // give 47 entries.
  ASSERT_EQ(sceneMethods.size(), 47u);
  const auto scene = names(SceneScript::staticClass(), true);
  EXPECT_EQ(scene, sceneMethods) << "extra:" << difference(scene, sceneMethods)
                                 << " missing:" << difference(sceneMethods, scene);
  EXPECT_EQ(names(SceneScript::staticClass(), false), sceneFields);
  // The actor's lists grow from the scene's, so an actor script must answer all 47 methods and 7
  // fields of a scene script, plus three methods and one field: 50 and 8.
  std::set<std::string> actorMethods = sceneMethods;
  actorMethods.insert({"getValue", "setValue", "shout"});
  std::set<std::string> actorFields = sceneFields;
  actorFields.insert("actor");
  const auto actor = names(ActorScript::staticClass(), true);
  EXPECT_EQ(actor, actorMethods) << "extra:" << difference(actor, actorMethods)
                                 << " missing:" << difference(actorMethods, actor);
  EXPECT_EQ(names(ActorScript::staticClass(), false), actorFields);
}

}  // namespace
}  // namespace behavior_test
