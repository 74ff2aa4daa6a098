/*
 * Tests saving values through Utils into named shared objects and loading them back. Values are
 * saved into the object in memory, a flush writes it to a JSON file in the store directory, and a
 * callback is told whether that worked. Because getLocal keeps one object per name within a
 * process, tests that must prove a value came from the file write it in a child process and read
 * it in another process. The fixture gives each test its own directory, an empty cache and a trace
 * sink that records messages.
 */
#include <gtest/gtest.h>

#include "utils/UtilsTestSupport.h"

#include <sys/resource.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/ClassBuilder.h"
#include "core/ThrownString.h"
#include "core/Trace.h"
#include "platform/store/SharedObject.h"
#include "platform/sys/PlatformError.h"
#include "utils/ChildProcess.h"
#include "utils/RGB.h"
#include "utils/Utils.h"

using namespace com::tessary::utils;
using core::Dynamic;
using platform::store::SharedObject;
namespace fs = std::filesystem;

namespace {
// A saved object whose field reads a data file when it is set: a code the
// file refuses is the fatal refusal, any other number a plain thrown text.
class LoadsOnSet : public core::Object {
  DD_OBJECT(LoadsOnSet)

 public:
  // A plain field beside the failing one, which shows whether the rest of the object still loads.
  int32_t kept = 0;
  // Tests write this member directly and so get past the setter's checks; that is how a refused
  // number can end up in a save.
  int32_t resource = 0;
};
}  // namespace

DD_DEFINE_CLASS(LoadsOnSet, "tests.utils.LoadsOnSet")
void LoadsOnSet::registerClass() {
  // "resource" is read and written by name through the two functions, so loading a saved object
  // runs the setter and its throws.
  core::ClassBuilder<LoadsOnSet>(staticClass())
      .ctor()
      .field("kept", &LoadsOnSet::kept)
      .computed(
          "resource", [](const LoadsOnSet& o) { return o.resource; },
          [](LoadsOnSet& o, int32_t id) {
            if (id == 13) throw core::FatalThrownString("assets/data/resources.zrf: damaged record 13");
            if (id < 0) throw core::ThrownString("no such resource");
            // Only an accepted number gets here; after a throw the member keeps the 0 it was made
            // with.
            o.resource = id;
          });
}

namespace {

class SavedValuesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    utils_test::registerClasses();
    // Has to be a writable array, as mkdtemp puts the name it chose in place of the X characters.
    char pattern[] = "/tmp/dd-utils-store-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    // The store is one level below the temporary directory, so a test can look for files that
    // escaped into the parent and TearDown can remove both.
    dir_ = fs::path(pattern) / "store";
    fs::create_directories(dir_);
    SharedObject::setDirectory(dir_.string());
    // Objects cached by an earlier test would otherwise be answered for the same name, with values
    // from that test's directory.
    SharedObject::clearCache();
    // The sink captures this, so TearDown has to take it out before the fixture goes away.
    core::setTraceSink([this](const std::string& text, const core::TracePos& pos) {
      traces_.push_back(text);
      positions_.push_back(pos);
    });
  }
  void TearDown() override {
    core::setTraceSink({});
    SharedObject::clearCache();
    fs::remove_all(dir_.parent_path());
  }

  // A completion callback that records what it was given.
  core::Ref<core::Function> recorder(std::vector<bool>& results) {
    // Holds results by reference: the vector must live until the last flush or load that uses the
    // callback is done.
    return core::Function::make([&results](core::Args a) {
      results.push_back(core::arg(a, 0).toBool());
      return Dynamic();
    });
  }

  // The store directory itself; the temporary directory made by mkdtemp is its parent.
  fs::path dir_;
  std::vector<std::string> traces_;
  // Filled together with traces_, so the same index belongs to the same message.
  std::vector<core::TracePos> positions_;
};

TEST_F(SavedValuesTest, AFlushedValueLoadsBackEqualInAnotherRunWithIntAndFloatApart) {
  // The lambda's return value is what the parent compares: 0 means success, and the other numbers
  // tell which check failed.
  EXPECT_EQ(utils_test::runInChild([this] {
              auto so = SharedObject::getLocal("save1");
              auto names = core::make<core::Array>(std::vector<Dynamic>{"a", 2, 2.5});
              auto counts = core::make<core::IntMap>();
              counts->set(7, "seven");
              Utils::saveToSharedObject(so, "lives", 3);
              // Saved next to the integer 3 to show that a float without a fraction does not come
              // back as an integer.
              Utils::saveToSharedObject(so, "ratio", 3.0);
              Utils::saveToSharedObject(so, "names", Dynamic(names));
              Utils::saveToSharedObject(so, "counts", Dynamic(counts));
              Utils::saveToSharedObject(so, "tint", Dynamic(core::make<RGB>(0.25, 0.5, 1)));
              std::vector<bool> results;
              Utils::flushSharedObject(so, recorder(results));
              // Equal to a single true only if the callback ran exactly once, and before
              // flushSharedObject returned.
              return results == std::vector<bool>{true} ? 0 : 1;
            }),
            0);
  // The parent never opened this store, so the values this child sees can only come from the file.
  EXPECT_EQ(utils_test::runInChild([] {
              auto so = SharedObject::getLocal("save1");
              Dynamic lives = Utils::loadFromSharedObject(so, "lives");
              Dynamic ratio = Utils::loadFromSharedObject(so, "ratio");
              if (!lives.isInt() || lives.toInt() != 3) return 1;
              if (!ratio.isFloat() || ratio.toFloat() != 3.0) return 2;
              Dynamic namesValue = Utils::loadFromSharedObject(so, "names");
              auto* names = namesValue.as<core::Array>();
              if (!names || names->items() != std::vector<Dynamic>{"a", 2, 2.5} || !(*names)[2].isFloat())
                return 3;
              Dynamic counts = Utils::loadFromSharedObject(so, "counts");
              if (!counts.as<core::IntMap>() || counts.as<core::IntMap>()->get(7).asString() != "seven")
                return 4;
              Dynamic tint = Utils::loadFromSharedObject(so, "tint");
              if (!tint.as<RGB>() || tint.as<RGB>()->g != 0.5) return 5;
              if (!Utils::loadFromSharedObject(so, "missing").isNull()) return 6;
              return 0;
            }),
            0);
}

TEST_F(SavedValuesTest, SavedAndLoadedValuesAreCopies) {
  auto so = SharedObject::getLocal("copies");
  auto list = core::make<core::Array>(std::vector<Dynamic>{1, 2});
  Utils::saveToSharedObject(so, "list", Dynamic(list));
  // Comes after the save and must not show in it: the copy is taken when the value is saved, not
  // at a flush, which this test never calls.
  list->push(3);
  Dynamic first = Utils::loadFromSharedObject(so, "list");
  Dynamic second = Utils::loadFromSharedObject(so, "list");
  ASSERT_NE(first.as<core::Array>(), nullptr);
  EXPECT_EQ(first.as<core::Array>()->size(), 2u);
  // Each load makes its own list, so changing one result cannot change the next.
  EXPECT_NE(first.asObject(), second.asObject());
}

TEST_F(SavedValuesTest, SaveMapKeepsFieldsItDoesNotNameAndLoadMapMerges) {
  ASSERT_EQ(utils_test::runInChild([] {
              auto so = SharedObject::getLocal("_jc-p1");
              Utils::saveToSharedObject(so, "b", 2);
              so->flush();
              return 0;
            }),
            0);
  ASSERT_EQ(utils_test::runInChild([this] {
              auto map = core::make<core::StringMap>();
              map->set("a", 1);
              std::vector<bool> results;
              // The map holds only "a". The "b" written by the first child must survive in the
              // file, and saveMap flushes by itself before it reports.
              Utils::saveMap(map, "_jc-p1", recorder(results));
              return results == std::vector<bool>{true} ? 0 : 1;
            }),
            0);
  auto into = core::make<core::StringMap>();
  into->set("kept", true);
  std::vector<bool> results;
  Utils::loadMap(into, "_jc-p1", recorder(results));
  // "kept" was there before, and "a" and "b" come from the file, so loading adds to the map
  // instead of replacing it.
  EXPECT_EQ(into->size(), 3u);
  EXPECT_EQ(into->get(std::string("a")).toInt(), 1);
  EXPECT_EQ(into->get(std::string("b")).toInt(), 2);
  EXPECT_EQ(results, std::vector<bool>{true});

  auto empty = core::make<core::StringMap>();
  Utils::loadMap(empty, "never-saved", recorder(results));
  EXPECT_EQ(empty->size(), 0u);
  // A name that was never saved still reports true and adds no entries; the first true is from the
  // load above.
  EXPECT_EQ(results, (std::vector<bool>{true, true}));
  EXPECT_TRUE(fs::exists(dir_ / "_jc-p1.json"));
}

TEST_F(SavedValuesTest, AFailedFlushIsTracedReportedAndKeepsThePreviousSave) {
  ASSERT_EQ(utils_test::runInChild([] {
              auto so = SharedObject::getLocal("save2");
              Utils::saveToSharedObject(so, "value", "old");
              return so->flush() == SharedObject::Flushed ? 0 : 1;
            }),
            0);
  EXPECT_EQ(utils_test::runInChild([this] {
              // Writing past this size fails with EFBIG instead of a signal.
              std::signal(SIGXFSZ, SIG_IGN);
              // A soft and hard limit of 512 bytes on files this child writes. The 8192 characters
              // saved below cannot fit, and the parent's own limit is untouched.
              rlimit limit{512, 512};
              if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return 10;
              auto so = SharedObject::getLocal("save2");
              Utils::saveToSharedObject(so, "value", std::string(8192, 'n'));
              std::vector<bool> results;
              Utils::flushSharedObject(so, recorder(results));
              if (results != std::vector<bool>{false}) return 1;
              // rfind with position 0 can match only at the start of the text, so this is a prefix
              // test.
              if (traces_.size() != 1 || traces_[0].rfind("Error: Failed to flush save file: ", 0) != 0)
                return 2;
              // Something must follow the prefix, so that the message names a reason.
              if (traces_[0].size() <= std::string("Error: Failed to flush save file: ").size()) return 3;
              const core::TracePos& pos = positions_[0];
              // The trace carries the position of the flush in Utils, not that of the test calling
              // it.
              if (pos.file != "Utils" || pos.className != "com.tessary.utils.Utils" ||
                  pos.method != "flushSharedObject")
                return 4;
              Utils::flushSharedObject(so, nullptr);  // no callback: traced, returns normally
              return traces_.size() == 2 ? 0 : 5;
            }),
            0);
  // A third process reads the file again: the failed write must have left the old contents whole.
  EXPECT_EQ(utils_test::runInChild([] {
              auto so = SharedObject::getLocal("save2");
              return Utils::loadFromSharedObject(so, "value").asString() == "old" ? 0 : 1;
            }),
            0);
}

TEST_F(SavedValuesTest, AValueTheStoreCannotEncodeFailsTheFlushUntilItIsReplaced) {
  auto so = SharedObject::getLocal("save3");
  Utils::saveToSharedObject(so, "n", 1);
  std::vector<bool> results;
  Utils::flushSharedObject(so, recorder(results));
  auto cyclic = core::make<core::Array>();
  // The list now contains itself, so encoding it by following its entries would have no end.
  cyclic->push(cyclic);
  Utils::saveToSharedObject(so, "f", Dynamic(core::Function::make([](core::Args) { return Dynamic(); })));
  Utils::saveToSharedObject(so, "c", Dynamic(cyclic));
  Utils::flushSharedObject(so, recorder(results));
  // Values that cannot be encoded make the flush report false, although "n" alone was flushed
  // before; one failed flush gives one trace.
  EXPECT_EQ(results, (std::vector<bool>{true, false}));
  ASSERT_EQ(traces_.size(), 1u);
  EXPECT_EQ(traces_[0].rfind("Error: Failed to flush save file: ", 0), 0u);
  // Takes the list out of itself, so that it no longer keeps itself alive.
  cyclic->clear();
  Utils::saveToSharedObject(so, "f", 2);
  Utils::saveToSharedObject(so, "c", 3);
  Utils::flushSharedObject(so, recorder(results));
  // Once both bad values are replaced the same object flushes again, so a failure does not stick
  // to it.
  EXPECT_EQ(results, (std::vector<bool>{true, false, true}));
}

TEST_F(SavedValuesTest, StoreNamesStayInsideTheStoreDirectory) {
  // This name is accepted, but the file made for it must lie directly in the store directory and
  // not one level up.
  auto so = SharedObject::getLocal("../x");
  Utils::saveToSharedObject(so, "v", 1);
  std::vector<bool> results;
  Utils::flushSharedObject(so, recorder(results));
  EXPECT_EQ(results, std::vector<bool>{true});
  EXPECT_FALSE(fs::exists(dir_.parent_path() / "x.json"));
  int files = 0;
  for (const auto& entry : fs::directory_iterator(dir_)) {
    ++files;
    EXPECT_EQ(entry.path().parent_path(), dir_);
  }
  EXPECT_EQ(files, 1);
  auto map = core::make<core::StringMap>();
  try {
    // A name with a space is refused. The error comes out of saveMap as an exception, not through
    // the callback, which is null here.
    Utils::saveMap(map, "a b", nullptr);
    FAIL() << "a refused name must raise";
  } catch (const platform::sys::PlatformError& e) {
    EXPECT_STREQ(e.what(), "Error #2134: Cannot create SharedObject.");
  }
}

TEST_F(SavedValuesTest, AnUnreadableStoreFileIsKeptAsideBeforeItIsOverwritten) {
  const std::string garbage = "{ not a store";
  { std::ofstream(dir_ / "save4.json") << garbage; }
  // The inner scope above has closed the stream, so the bad text is on disk before the store is
  // opened.
  auto so = SharedObject::getLocal("save4");
  EXPECT_TRUE(Utils::loadFromSharedObject(so, "anything").isNull());
  Utils::saveToSharedObject(so, "fresh", 1);
  std::vector<bool> results;
  Utils::flushSharedObject(so, recorder(results));
  EXPECT_EQ(results, std::vector<bool>{true});
  bool keptAside = false;
  // The name of the kept file is left open: any file other than the store's own counts if it holds
  // exactly the old text.
  for (const auto& entry : fs::directory_iterator(dir_)) {
    if (entry.path().filename() == "save4.json") continue;
    std::ifstream in(entry.path());
    keptAside |= std::string((std::istreambuf_iterator<char>(in)), {}) == garbage;
  }
  EXPECT_TRUE(keptAside);
}

TEST_F(SavedValuesTest, GetLocalGivesOneObjectPerNameAndLegacyConversionDoesNothing) {
  EXPECT_EQ(SharedObject::getLocal("same").get(), SharedObject::getLocal("same").get());
  Utils::convertLegacySharedObject("same", 3);
  // The conversion call must not create a store file.
  EXPECT_FALSE(fs::exists(dir_ / "same.json"));
}

}  // namespace

// Loading a saved object sets its fields by name. A field that fails with a
// plain thrown text is dropped and the rest load; a data file refused while a
// field is set ends the game as everywhere else, rather than leaving the
// loaded object half filled without a word.
TEST_F(SavedValuesTest, LoadingAnObjectDropsAFailingFieldButPassesADataFileRefusal) {
  LoadsOnSet::registerClass();
  auto so = SharedObject::getLocal("refusal");
  // The setter refuses both numbers: -1 with a plain text, 13 with the fatal one.
  for (int32_t id : {-1, 13}) {
    auto saved = core::make<LoadsOnSet>();
    saved->kept = 5;
    saved->resource = id;
    // Gives the names "saved-1" and "saved13", which the loads below use. Nothing is flushed, as
    // loading rebuilds the object from its saved form in memory too.
    Utils::saveToSharedObject(so, "saved" + std::to_string(id), Dynamic(saved));
  }
  Dynamic dropped = Utils::loadFromSharedObject(so, "saved-1");
  ASSERT_NE(dropped.as<LoadsOnSet>(), nullptr);
  EXPECT_EQ(dropped.as<LoadsOnSet>()->kept, 5);
  // The saved -1 was dropped, so this is the value of a newly made object.
  EXPECT_EQ(dropped.as<LoadsOnSet>()->resource, 0);
  EXPECT_THROW(Utils::loadFromSharedObject(so, "saved13"), core::FatalThrownString);
}
