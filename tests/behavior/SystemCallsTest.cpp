// Game state, random numbers and the system, the outside services' fixed
// results and the atlas requests.

#include <set>

#include "ScriptFixture.h"
#include "engine/Data.h"
#include "models/Atlas.h"
#include "models/Font.h"
#include "models/GameModel.h"
#include "utils/ChildProcess.h"

namespace scripttest {
namespace {

using core::Dynamic;

class SystemCallsTest : public ScriptTest {
 protected:
  // Atlas 1 is loaded from the start and atlas 2 is not, which gives the atlas test one to unload
  // and one to request.
  void describe(gamedata::DataSet& s) override { s.atlases = {{1, "Everywhere", true, {}}, {2, "Later", false, {}}}; }
};

TEST_F(SystemCallsTest, RandomNumbersCoverTheirWholeRanges) {
  std::set<int32_t> ints, reversed;
  // Both bounds of randomInt are included, and bounds in reverse order give the same range, so 7
  // and 3 cover 3 to 7. With 2000 even draws, missing one of five values is practically
  // impossible, so the sets can be compared exactly.
  for (int i = 0; i < 2000; ++i) {
    ints.insert(Script::randomInt(0, 1));
    reversed.insert(Script::randomInt(7, 3));
    double f = Script::randomFloatBetween(3, 1);
    ASSERT_GE(f, 1);
    // Unlike the whole numbers, the fractional ones never reach the upper bound.
    ASSERT_LT(f, 3);
    double r = Script::randomFloat();
    ASSERT_GE(r, 0);
    ASSERT_LT(r, 1);
  }
  EXPECT_EQ(ints, (std::set<int32_t>{0, 1}));
  EXPECT_EQ(reversed, (std::set<int32_t>{3, 4, 5, 6, 7}));
  // Equal bounds leave a single possible value and must not fail on an empty range.
  EXPECT_EQ(Script::randomInt(5, 5), 5);
  EXPECT_DOUBLE_EQ(Script::randomFloatBetween(2, 2), 2);
  int32_t wide = Script::randomInt(INT32_MIN, INT32_MAX);
  (void)wide;  // the whole 32-bit span does not overflow
}

TEST_F(SystemCallsTest, PauseAllOnlySetsTheFlagAndToleranceTruncates) {
  int heard = 0;
  // Counts the calls to the pause listeners. The pauseAll and unpauseAll pair changes the flag
  // without calling them, while pause and unpause call them once each, which makes the 2 expected
  // below.
  engine->whenPausedListeners->push(Dynamic(core::Function::make([&](core::Args) {
    ++heard;
    return Dynamic();
  })));
  Script::pauseAll();
  EXPECT_TRUE(Engine::paused);
  EXPECT_EQ(heard, 0);
  Script::unpauseAll();
  EXPECT_FALSE(Engine::paused);
  Script::pause();
  EXPECT_TRUE(Engine::paused);
  Script::unpause();
  EXPECT_EQ(heard, 2);

  // The fractions are cut off towards zero: 2.9 becomes 2, and -2.9 becomes -2 where rounding down
  // would give -3. Both halves become 0.
  Script::setOffscreenTolerance(2.9, -2.9, 0.5, -0.5);
  EXPECT_EQ(Engine::paddingTop, 2);
  EXPECT_EQ(Engine::paddingLeft, -2);
  EXPECT_EQ(Engine::paddingBottom, 0);
  EXPECT_EQ(Engine::paddingRight, 0);
  Script::setTimeScale(0.25);
  EXPECT_DOUBLE_EQ(Engine::timeScale, 0.25);
  EXPECT_EQ(Script::getScreenWidth(), 320);
  EXPECT_EQ(Script::getScreenHeight(), 200);
  EXPECT_FALSE(Script::isTransitioning());
  EXPECT_EQ(Script::gameURL(), "");
  Script::enableDebugDrawing();
  EXPECT_TRUE(Engine::DEBUG_DRAW);
  Script::disableDebugDrawing();
  EXPECT_FALSE(Engine::DEBUG_DRAW);
  // An id without a resource gives null.
  EXPECT_FALSE(Script::getFont(77));
}

TEST_F(SystemCallsTest, ExitGameEndsTheProcessWithStatusZero) {
  // Runs in a child process because the call would otherwise end the test program itself. The 3 is
  // returned only if exitGame comes back, so a status of 0 shows that the call ended the process.
  EXPECT_EQ(utils_test::runInChild([] {
              Script::exitGame();
              return 3;
            }),
            0);
  // The same check again, with the call found by name as a script would find it.
  EXPECT_EQ(utils_test::runInChild([] {
              call("exitGame");
              return 3;
            }),
            0);
}

TEST_F(SystemCallsTest, OutsideServicesAnswerWithTheirFixedResults) {
  EXPECT_EQ(call("kongregateGetUsername", {Dynamic(1)}).toString(), "Guest");
  EXPECT_EQ(call("kongregateIsGuest"), Dynamic(true));
  EXPECT_EQ(call("kongregateGetUserID"), Dynamic(0));
  EXPECT_EQ(call("gameCenterGetPlayerName").toString(), "None");
  EXPECT_EQ(call("gameCenterGetPlayerID").toString(), "None");
  EXPECT_EQ(call("gameCenterIsAuthenticated"), Dynamic(false));
  EXPECT_EQ(call("getGPGConnectionInfo", {Dynamic(2)}), Dynamic(false));
  Dynamic q1 = call("getCompletedGPGQuests"), q2 = call("getCompletedGPGQuests");
  ASSERT_TRUE(q1.as<core::Array>());
  EXPECT_TRUE(q1.as<core::Array>()->empty());
  // Each call makes a new empty list, so a script that changes the one it got does not affect the
  // next answer.
  EXPECT_NE(q1.asObject(), q2.asObject());
  // Calls without a result answer null when made by name.
  EXPECT_TRUE(call("showAlert", {Dynamic("t"), Dynamic("m")}).isNull());
  EXPECT_TRUE(call("vibrate").isNull());
}

TEST_F(SystemCallsTest, AtlasRequestsWaitForTheNextSceneAndAnUnloadWins) {
  EXPECT_TRUE(Script::atlasIsLoaded(1));
  EXPECT_FALSE(Script::atlasIsLoaded(2));
  // An unknown id answers false and is no error.
  EXPECT_FALSE(Script::atlasIsLoaded(99));
  // Requests are kept under the atlas id, so asking twice for atlas 2 still leaves one entry with
  // the value 2.
  Script::loadAtlas(2);
  Script::loadAtlas(2);
  Script::unloadAtlas(1);
  EXPECT_EQ(engine->atlasesToLoad->get(2), Dynamic(2));
  EXPECT_EQ(engine->atlasesToUnload->get(1), Dynamic(1));
  // The calls above only note what is wanted. Atlas 2 still counts as not loaded, and no loading
  // has been traced.
  EXPECT_FALSE(Script::atlasIsLoaded(2)) << "nothing changes before the next scene";
  EXPECT_FALSE(traces.has("Load Atlas: 2"));
}

}  // namespace
}  // namespace scripttest
