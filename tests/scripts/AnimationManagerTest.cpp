// The animation behaviour's arbitration by category, its one-time animations
// and its defaults by facing, on an actor with the animations it names.

#include <gtest/gtest.h>

#include "ScriptFixture.h"
#include "core/Reflect.h"
#include "scripts/Design_3_3_AnimationManager.h"

namespace {

using scenebuilder::Anim;
using scripts::Design_3_3_AnimationManager;

// Drives the animation manager script on one placed actor and compares the animation the actor
// shows with the category the manager holds. Requests pass through loop; the manager grants or
// refuses them by the rank of the requested category against the current one. Clearing the
// category hands the actor back to the default of its facing at the next step, and a one-time
// animation suspends the arbitration until its frames have run out.
class AnimationManagerTest : public ::testing::Test {
 protected:
  AnimationManagerTest() {
    std::vector<Anim> anims;
    for (const char* n : {"idleR", "idleL", "walkR", "jumpR", "fallR", "shot", "shot3", "once"}) anims.push_back({n});
    // The last entry is "once"; three frames without looping let it come to an end.
    anims.back().frames = 3;
    anims.back().looping = false;
    actor = f.scene.place(f.scene.type(0, 0, f.scene.sprite(anims)), 100, 100);
    manager = f.attach<Design_3_3_AnimationManager>(
        actor.get(), "Animation Manager", {{"Default Right Animation", "idleR"}, {"Default Left Animation", "idleL"}});
  }
  void loop(const char* animation, const char* category) {
    manager->_customBlock_LoopAnim(core::Dynamic(animation), core::Dynamic(category));
  }

  // Declared first, so it is destroyed last, after the references to its actor and manager.
  scripts_test::Fixture f;
  core::Ref<com::tessary::models::Actor> actor;
  core::Ref<Design_3_3_AnimationManager> manager;
};

TEST_F(AnimationManagerTest, ARequestWinsAtOrAboveTheCurrentCategory) {
  struct Case {
    const char* current;
    const char* requested;
    bool granted;
  };
  // The default hierarchy, with "Shoot" not listed.
  const Case cases[] = {{"Walking", "Jumping", true},  {"Jumping", "Walking", false}, {"Walking", "Shoot", false},
                        {"Shoot", "Walking", true},    {"Falling", "Falling", true},  {"", "Shoot", true},
                        {"Jumping", "Falling", true},  {"Falling", "Jumping", false}};
  // "Shoot" is unlisted and ranks below "Walking", yet it still wins over the empty category.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.current) + " <- " + c.requested);
    actor->setAnimation("idleR");
    // Set directly, so a case does not depend on what the one before it left behind.
    manager->_CurrentCategory = core::Dynamic(c.current);
    loop("walkR", c.requested);
    EXPECT_EQ(actor->getAnimation(), c.granted ? "walkR" : "idleR");
    EXPECT_EQ(manager->_CurrentCategory.toString(), c.granted ? c.requested : c.current);
  }
}

TEST_F(AnimationManagerTest, TwoShootRequestsInOneStepLeaveTheSecond) {
  loop("shot3", "Shoot");
  // Equal categories win, so the later request replaces the earlier one.
  loop("shot", "Shoot");
  EXPECT_EQ(actor->getAnimation(), "shot");
  EXPECT_EQ(manager->_customBlock_GetCat(), core::Dynamic("Shoot"));
}

TEST_F(AnimationManagerTest, ClearingAnotherCategoryChangesNothing) {
  loop("jumpR", "Jumping");
  // The name does not match the current category, so nothing is cleared.
  manager->_customBlock_ClearAnimCat(core::Dynamic("Falling"));
  EXPECT_TRUE(manager->_customBlock_CategorySameAs(core::Dynamic("Jumping")));
  manager->_customBlock_ClearAnimCat(core::Dynamic("Jumping"));
  EXPECT_EQ(manager->_customBlock_GetCat(), core::Dynamic(""));
  // With no category the default of the facing shows at the next step.
  actor->setActorValue("Facing Right?", core::Dynamic(false));
  f.step();
  EXPECT_EQ(actor->getAnimation(), "idleL");
  // The text "true" must count as facing right just like the boolean.
  actor->setActorValue("Facing Right?", core::Dynamic("true"));
  f.step();
  EXPECT_EQ(actor->getAnimation(), "idleR");
}

TEST_F(AnimationManagerTest, AOneTimeAnimationBlocksLoopingRequestsUntilItEnds) {
  manager->_customBlock_PlayOnce(core::Dynamic("once"));
  EXPECT_TRUE(manager->_PlayingOneTime);
  // A step counts as 10 ms in the check below, so 29 to 33 steps pass; the limit of 200 stops a
  // run that would not end.
  int steps = 0;
  while (manager->_PlayingOneTime && steps < 200) {
    // This category heads the default hierarchy, so a refusal cannot come from its rank.
    loop("fallR", "Ground Pounding");
    ASSERT_EQ(actor->getAnimation(), "once") << "after " << steps << " steps";
    f.step();
    ++steps;
  }
  // Three frames of 100 ms: the step that tries to pass the last one ends it.
  EXPECT_NEAR(steps * 10, 310, 20);
  EXPECT_FALSE(manager->_PlayingOneTime);
  // With no category the default of the facing follows in that step.
  EXPECT_EQ(actor->getAnimation(), "idleL");
  loop("fallR", "Falling");
  EXPECT_EQ(actor->getAnimation(), "fallR");
}

TEST_F(AnimationManagerTest, TheShippedHierarchyLetsTheShotWinOverWalking) {
  auto list = core::make<core::Array>();
  for (const char* c : {"Shoot", "Ground Pounding", "Ducking", "Wall Sliding", "Falling", "Wall Jumping",
                        "Air Jumping", "Jumping", "Running", "Walking"})
    list->push(core::Dynamic(c));
  // The new list puts "Shoot" at index 0 and "Walking" at index 9, which turns the default ranking
  // of the two around.
  core::setField(*manager, core::Name(manager->toInternalName("Category Hierarchy")), core::Dynamic(list));
  loop("walkR", "Walking");
  loop("shot", "Shoot");
  EXPECT_EQ(actor->getAnimation(), "shot");
  loop("walkR", "Walking");
  EXPECT_EQ(actor->getAnimation(), "shot");
}

}  // namespace
