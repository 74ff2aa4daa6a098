// The creatures on small scenes: the patrol's turns, the charger's and the
// ambusher's reach, and the tint and animation a creature keeps for the
// game.

#include <gtest/gtest.h>

#include "ScriptFixture.h"
#include "engine/Engine.h"
#include "scripts/ActorEvents_28.h"
#include "scripts/Design_15_15_mov1B.h"
#include "scripts/Design_19_19_movATTACKB.h"
#include "scripts/Design_35_35_rancolorB.h"
#include "scripts/Design_39_39_ranAnimB.h"

namespace {

using com::tessary::models::Actor;
using scenebuilder::Anim;

class CreaturesTest : public ::testing::Test {
 protected:
  CreaturesTest() : f(scenebuilder::Options{.width = 2000, .height = 480}) {}
  core::Ref<Actor> place(int32_t typeId, int32_t group, double x, double y, double size = 32) {
    std::vector<Anim> anims;
    // "0" to "8": a tint index read by the animation behaviour names one of them.
    for (const char* n : {"Animation 0", "Animation 1", "Animation 2", "Animation 3", "run", "0", "1", "2", "3", "4",
                          "5", "6", "7", "8"})
      anims.push_back({n, size, size});
    return f.scene.place(f.scene.type(typeId, group, f.scene.sprite(anims)), x, y);
  }
  scripts_test::Fixture f;
};

// With a stretch of 3 tiles from column 10, walking right turns at column 14
// (the anchor becomes 13) and walking left again at column 9 (back to 10).
TEST_F(CreaturesTest, APatrolTurnsPastTheEndsOfItsStretch) {
  auto creature = place(24, 4, 10 * 32, 100);
  auto patrol = f.attach<scripts::Design_15_15_mov1B>(creature.get(), "mov1B",
                                                      {{"DXSX", true}, {"speed", 3.0}, {"distance", 3.0}});
  ASSERT_EQ(patrol->_startX, 10);
  EXPECT_TRUE(patrol->_goingDX);
  EXPECT_EQ(creature->getXVelocity(), 3);
  for (int i = 0; i < 2000 && patrol->_goingDX; ++i) f.step();
  EXPECT_FALSE(patrol->_goingDX);
  EXPECT_EQ(patrol->_startX, 13);
  EXPECT_EQ(creature->getXVelocity(), -3);
  for (int i = 0; i < 4000 && !patrol->_goingDX; ++i) f.step();
  EXPECT_TRUE(patrol->_goingDX);
  EXPECT_EQ(patrol->_startX, 10);
}

// The horizontal reach is strict: 199 pixels between the centres starts a
// charge, 200 does not; the ambusher reacts at 31 but not at 32.
TEST_F(CreaturesTest, TheChargerAndTheAmbusherReactWithinTheirReachOnly) {
  struct Case {
    double distance;
    bool charger, reacts;
  };
  const Case cases[] = {{199, true, true}, {200, true, false}, {31, false, true}, {32, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.distance);
    scripts_test::Fixture g(scenebuilder::Options{.width = 2000, .height = 480});
    auto type = g.scene.type(0, 0, g.scene.sprite(32, 32));
    auto player = g.scene.place(type, 500 + c.distance, 100);
    std::vector<Anim> anims;
    for (const char* n : {"Animation 0", "Animation 1", "Animation 2", "Animation 3", "run"}) anims.push_back({n});
    auto creature = g.scene.place(g.scene.type(c.charger ? 26 : 28, 6, g.scene.sprite(anims)), 500, 100);
    bool reacted;
    if (c.charger) {
      auto s = g.attach<scripts::Design_19_19_movATTACKB>(creature.get(), "movATTACKB", {{"goingDX", true}});
      g.step();
      reacted = !s->_NotVisto;
      EXPECT_EQ(s->_Xdist, c.distance);
    } else {
      auto s = g.attach<scripts::ActorEvents_28>(creature.get(), "");
      g.step();
      reacted = !s->_NotVisto;
    }
    EXPECT_EQ(reacted, c.reacts);
  }
}

// The feet of the player must lie below the creature's top and less than one
// pixel below its bottom.
TEST_F(CreaturesTest, TheSightTestTakesThePlayersFeetAtTheCreaturesHeight) {
  for (const auto& [feetBelowTop, reacts] : {std::pair{0.0, false}, std::pair{32.0, true}, std::pair{33.0, false}}) {
    SCOPED_TRACE(feetBelowTop);
    scripts_test::Fixture g(scenebuilder::Options{.width = 2000, .height = 480});
    auto player = g.scene.place(g.scene.type(0, 0, g.scene.sprite(32, 32)), 550, 100 + feetBelowTop - 32);
    std::vector<Anim> anims = {{"Animation 0"}, {"run"}};
    auto creature = g.scene.place(g.scene.type(26, 6, g.scene.sprite(anims)), 500, 100);
    auto s = g.attach<scripts::Design_19_19_movATTACKB>(creature.get(), "movATTACKB");
    g.step();
    EXPECT_EQ(!s->_NotVisto, reacts);
  }
}

// A creature placed again under the same identifier in the same scene (as
// on re-entering it) takes the tint and animation it was given first, and
// both behaviours share its one entry of "colorMAP"; another identifier
// chooses anew.
TEST_F(CreaturesTest, ACreatureKeepsItsTintAndAnimationAcrossReEntry) {
  auto first = place(42, 4, 300, 100);
  auto tint = f.attach<scripts::Design_35_35_rancolorB>(first.get(), "rancolorB");
  auto* colors = f.attribute("colorMAP").as<core::StringMap>();
  ASSERT_EQ(colors->size(), 1u);
  const int32_t colour = tint->_col;
  EXPECT_EQ(colour, scripts::Design_35_35_rancolorB::TINTS[static_cast<int32_t>(tint->_ran)]);
  ASSERT_TRUE(first->bitmapFilters);
  EXPECT_EQ(first->bitmapFilters->size(), 1u);
  for (int visit = 0; visit < 6; ++visit) {
    auto again = place(42, 4, 300, 100);
    again->ID = first->ID;
    auto kept = f.attach<scripts::Design_35_35_rancolorB>(again.get(), "rancolorB");
    EXPECT_EQ(kept->_col, colour);
    EXPECT_EQ(colors->size(), 1u);
  }
  // The animation behaviour on the same creature reads the same entry.
  auto anim = place(42, 4, 300, 100);
  anim->ID = first->ID;
  f.attach<scripts::Design_39_39_ranAnimB>(anim.get(), "ranAnimB");
  EXPECT_EQ(anim->getAnimation(), core::numberToString(tint->_ran));
  // Another creature: a key of its own.
  auto other = place(42, 4, 600, 100);
  f.attach<scripts::Design_35_35_rancolorB>(other.get(), "rancolorB");
  EXPECT_EQ(colors->size(), 2u);
}

// A remembered entry that is no tint index keeps the "col" value.
TEST_F(CreaturesTest, AStoredEntryThatIsNoIndexKeepsTheAttributeColour) {
  auto creature = place(42, 4, 300, 100);
  auto* colors = f.attribute("colorMAP").as<core::StringMap>();
  auto probe = f.attach<scripts::Design_35_35_rancolorB>(creature.get(), "rancolorB");
  const std::string key = colors->keysArray()->get(0).toString();
  colors->set(key, core::Dynamic("not a number"));
  auto again = place(42, 4, 300, 100);
  again->ID = creature->ID;
  auto kept = f.attach<scripts::Design_35_35_rancolorB>(again.get(), "rancolorB", {{"col", 0x123456}});
  EXPECT_EQ(kept->_col, 0x123456);
  (void)probe;
}

}  // namespace
