// Saving and loading game attributes and values in a temporary local store,
// across forked processes as separate runs of the program would.

#include <sys/resource.h>

#include <csignal>
#include <filesystem>

#include "ScriptFixture.h"
#include "core/Maps.h"
#include "platform/store/SharedObject.h"
#include "platform/sys/PlatformError.h"
#include "utils/ChildProcess.h"

namespace scripttest {
namespace {

namespace fs = std::filesystem;
using core::Dynamic;
using platform::store::SharedObject;

// Runs the save and load calls of Script against a store directory made anew for each test. A
// forked child plays the part of a later program run: it inherits the directory and the engine,
// calls freshRun to drop what it inherited in memory, loads, and returns 0 or the number of the
// check that failed, which the parent compares with 0. What a child changes in memory stays in the
// child, so the store's files are what links one run to the next.
class SavingCallsTest : public ScriptTest {
 protected:
  void SetUp() override {
    // mkdtemp writes the chosen name over the X's in place, so the pattern has to be a writable
    // array and not a pointer to a literal.
    char pattern[] = "/tmp/dd-script-store-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    dir_ = pattern;
    // The store is pointed at the new directory, and its cache emptied, before the base SetUp
    // runs, so a store opened from there on belongs to this test.
    SharedObject::setDirectory(dir_.string());
    SharedObject::clearCache();
    ScriptTest::SetUp();
  }
  void TearDown() override {
    // The base fixture is torn down while the directory is still set and present. The files are
    // removed last, after the store has let go of the path and its cache.
    ScriptTest::TearDown();
    SharedObject::setDirectory("");
    SharedObject::clearCache();
    fs::remove_all(dir_);
  }
  core::StringMap& attributes() { return *engine->gameAttributes; }
  // A callback that records what it is called with.
  static core::Ref<core::Function> recorder(std::vector<bool>& results) {
    // The vector is captured by reference, so it must outlive the callback. One entry is added per
    // call, so comparing the whole vector checks the number of calls as well as their values.
    return core::Function::make([&results](core::Args a) {
      results.push_back(core::arg(a, 0).toBool());
      return Dynamic();
    });
  }
  // A fresh run: no store opened yet, the game attributes as the game starts.
  void freshRun() {
    // Without this a load could be answered by the store object still cached from the save, and
    // the file would go unread.
    SharedObject::clearCache();
    engine->gameAttributes = core::make<core::StringMap>();
  }

  fs::path dir_;
};

TEST_F(SavingCallsTest, ASavedGameLoadsBackInAnotherRunKindsApartAndUnsavableLeftOut) {
  attributes().set("lives", Dynamic(3));
  // 3 and 3.0 are equal as numbers but differ in kind. The child asks for isInt on one and isFloat
  // on the other, so a save that merged the two kinds would be caught.
  attributes().set("speed", Dynamic(3.0));
  attributes().set("name", Dynamic("Ada"));
  auto list = core::make<core::Array>(std::vector<Dynamic>{Dynamic(1), Dynamic("two")});
  attributes().set("items", Dynamic(list));
  attributes().set("secret", Dynamic(true));
  // A false entry here keeps the attribute of that name out of the save. The child expects it to
  // be absent after loading, not null or false.
  engine->savableAttributes->set("secret", Dynamic(false));
  std::vector<bool> results;
  Script::saveGame("slot1", recorder(results));
  // The callback has run by the time saveGame returns, exactly once.
  EXPECT_EQ(results, std::vector<bool>{true});
  list->push(Dynamic(3));  // the save keeps the value it saw

  EXPECT_EQ(utils_test::runInChild([this] {
              freshRun();
              // The two attributes show that a load merges into the map: lives goes from 5 to the
              // saved 3, while kept, which the save lacks, stays as it is.
              attributes().set("lives", Dynamic(5));
              attributes().set("kept", Dynamic("as it was"));
              std::vector<bool> loaded;
              Script::loadGame("slot1", recorder(loaded));
              if (loaded != std::vector<bool>{true}) return 1;
              if (!attributes().get("lives").isInt() || attributes().get("lives").toInt() != 3) return 2;
              if (!attributes().get("speed").isFloat() || attributes().get("speed").toFloat() != 3.0) return 3;
              if (attributes().get("name").toString() != "Ada") return 4;
              auto* items = attributes().get("items").as<core::Array>();
              // Two elements are expected although the parent's list has three by now, since the
              // third was pushed after the save.
              if (!items || items->size() != 2 || items->get(1).toString() != "two") return 5;
              if (attributes().exists("secret")) return 6;
              if (attributes().get("kept").toString() != "as it was") return 7;
              return 0;
            }),
            0);
}

TEST_F(SavingCallsTest, ARefusedStoreNameReachesTheScriptAndWritesNothing) {
  attributes().set("lives", Dynamic(3));
  try {
    Script::saveGame("a:b", nullptr);
    FAIL() << "the store name is refused";
  } catch (const platform::sys::PlatformError& e) {
    EXPECT_STREQ(e.what(), "Error #2134: Cannot create SharedObject.");
  }
  EXPECT_THROW(Script::saveData("a b", "t", Dynamic(1), nullptr), platform::sys::PlatformError);
  // The directory was created empty for this test, so a file left by either refused call would
  // show here.
  EXPECT_TRUE(fs::is_empty(dir_));
}

TEST_F(SavingCallsTest, AFailedWriteIsTracedAndReportedFalseAndTheOldSaveSurvives) {
  attributes().set("progress", Dynamic("old"));
  // This save is written before the fork, so both children below find it on disk.
  Script::saveGame("slot2", nullptr);
  EXPECT_EQ(utils_test::runInChild([this] {
              // Writing past this size fails with an error instead of a signal.
              std::signal(SIGXFSZ, SIG_IGN);
              // The 4096 character value cannot fit in a 256 byte file, so the write must fail.
              // The limit holds for this child alone; the parent and the next child can write as
              // usual.
              rlimit limit{256, 256};
              if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return 10;
              attributes().set("progress", Dynamic(std::string(4096, 'n')));
              std::vector<bool> results;
              Script::saveGame("slot2", recorder(results));
              if (results != std::vector<bool>{false}) return 1;
              for (const auto& l : traces.lines)
                if (l.rfind("Error: Failed to flush save file: ", 0) == 0) return 0;
              return 2;
            }),
            0);
  // The second child is forked from the parent, which saw neither the limit nor the new value.
  // After freshRun, "old" can come only from the file.
  EXPECT_EQ(utils_test::runInChild([this] {
              freshRun();
              Script::loadGame("slot2", nullptr);
              return attributes().get("progress").toString() == "old" ? 0 : 1;
            }),
            0);
}

TEST_F(SavingCallsTest, SingleValuesAndTheirChecks) {
  std::vector<bool> results;
  Script::saveData("values", "flag", Dynamic(false), recorder(results));
  Script::saveData("values", "list", Dynamic(core::make<core::Array>(std::vector<Dynamic>{Dynamic(1)})), nullptr);
  // Two values were saved but only the first save was given the recorder, hence one entry.
  EXPECT_EQ(results, std::vector<bool>{true});
  EXPECT_TRUE(Script::checkData("values", "flag")) << "a stored false counts as present";
  EXPECT_FALSE(Script::checkData("values", "never"));

  Dynamic list = Script::loadData("values", "list", recorder(results));
  ASSERT_TRUE(list.as<core::Array>());
  list.as<core::Array>()->push(Dynamic(2));
  EXPECT_EQ(Script::loadData("values", "list", nullptr).as<core::Array>()->size(), 1u) << "loads are copies";
  // A missing key gives null and still reports true, so the callback alone cannot tell a caller
  // whether the value was there; checkData can.
  EXPECT_TRUE(Script::loadData("values", "never", recorder(results)).isNull());
  // The three entries come from saving flag, loading list and loading the missing key, in that
  // order.
  EXPECT_EQ(results, (std::vector<bool>{true, true, true}));

  // A value saved under a game's store name becomes a game attribute of its tag.
  Script::saveData("values", "bonus", Dynamic(7), nullptr);
  Script::loadGame("values", nullptr);
  EXPECT_EQ(attributes().get("bonus").toInt(), 7);
  // A store that was never written loads as empty and still reports true.
  Script::loadGame("never-saved", recorder(results));
  EXPECT_EQ(results.back(), true);
}

}  // namespace
}  // namespace scripttest
