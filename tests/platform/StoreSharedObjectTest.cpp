// The local named store: value round trips, name rules, caching, and the
// guarantees that no write can lose a save.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <sstream>

#include "platform/app/Application.h"
#include "platform/store/SharedObject.h"
#include "platform/store/StoreFormat.h"
#include "platform/sys/PlatformError.h"

namespace fs = std::filesystem;
using platform::store::SharedObject;
using platform::store::StoreFormat;
using platform::store::Value;
using platform::sys::PlatformError;

namespace {

// Gives each store test an empty directory of its own and resets the state SharedObject shares
// across the process: its directory, its cache of open objects and its rename hook. Tests change a
// store through getLocal and data, write it with flush, then check either the raw file text or
// what reread loads. The cache has to be dropped between writing and rereading, since getLocal
// would otherwise hand back the object still in memory and the file would go untested.
class StoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("dd-store-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A directory left by an earlier process with the same id would bring old saves into tests
    // that expect none.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    SharedObject::setDirectory(dir_.string());
    SharedObject::clearCache();
  }
  void TearDown() override {
    // A test that stops early can leave its hook installed, and that hook would then run inside
    // the flushes of later tests.
    SharedObject::setBeforeRenameHook(nullptr);
    SharedObject::clearCache();
    SharedObject::setDirectory("");
    fs::remove_all(dir_);
  }

  static std::string readText(const fs::path& p) {
    // Binary mode keeps the bytes exact for comparison. A file that cannot be opened reads as
    // empty text, so existence needs its own check.
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  static void writeText(const fs::path& p, const std::string& text) {
    std::ofstream out(p, std::ios::binary);
    out << text;
  }
  // What a fresh run would read from disk.
  static Value reread(const std::string& name) {
    SharedObject::clearCache();
    // Returns a copy, so the caller's value is independent of the newly loaded object. Shared
    // objects obtained earlier stay usable but are no longer the cached ones.
    return SharedObject::getLocal(name)->data();
  }

  fs::path dir_;
};

Value everyKind() {
  Value nested = Value::map();
  nested.asMap().set("list", Value::List{1, 2.0, "three", Value::List{}, Value::map()});
  // The file format uses keys such as $float as markers, so ordinary keys that begin with a dollar
  // sign must come back unchanged rather than be read as markers.
  nested.asMap().set("$dollar", "kept");
  nested.asMap().set("$$two", 2);
  Value obj = Value::object("com.example.Point");
  obj.asObject().fields.set("x", 1.5);
  obj.asObject().fields.set("y", -2);
  obj.asObject().fields.set("$class", "a field, not the marker");

  Value data = Value::map();
  auto& m = data.asMap();
  m.set("null", nullptr);
  m.set("true", true);
  m.set("false", false);
  m.set("int", 1);
  m.set("float", 1.0);
  m.set("negZero", -0.0);
  m.set("big", std::numeric_limits<int64_t>::max());
  m.set("small", std::numeric_limits<int64_t>::min());
  m.set("tiny", 5e-324);
  m.set("pi", 3.141592653589793);
  m.set("nan", std::nan(""));
  m.set("inf", HUGE_VAL);
  m.set("-inf", -HUGE_VAL);
  static constexpr char kText[] = "quote\" backslash\\ nul\0 tab\t newline\n \x01 caf\xc3\xa9 \xf0\x9f\x8c\xb5";
  // The length is passed explicitly because the text holds a nul byte, where a plain C string
  // would end. Subtracting 1 drops only the terminator.
  m.set("text", std::string(kText, sizeof kText - 1));
  m.set("", "empty key");
  m.set("$float", "a key that looks like a marker");
  m.set("nested", nested);
  m.set("object", obj);
  return data;
}

TEST_F(StoreTest, EveryValueKindRoundTripsThroughTheFile) {
  auto so = SharedObject::getLocal("save1");
  so->data() = everyKind();
  EXPECT_EQ(so->flush(), SharedObject::Flushed);

  Value back = reread("save1");
  // This can hold only if Value equality treats two NaNs as equal, unlike the == of doubles.
  EXPECT_EQ(back, everyKind());
  // Ints and floats stay apart, including whole floats.
  EXPECT_TRUE(back.asMap().find("int")->isInt());
  EXPECT_TRUE(back.asMap().find("float")->isFloat());
  // Negative zero compares equal to zero, so only the sign bit shows that it survived.
  EXPECT_TRUE(std::signbit(back.asMap().find("negZero")->asFloat()));
  EXPECT_TRUE(std::isnan(back.asMap().find("nan")->asFloat()));
  // Key order is kept.
  std::vector<std::string> keys;
  for (auto& [k, v] : back.asMap()) keys.push_back(k);
  ASSERT_EQ(keys.size(), 18u);
  EXPECT_EQ(keys.front(), "null");
  EXPECT_EQ(keys.back(), "object");
}

TEST_F(StoreTest, FileFormatWritesFloatsWithAFraction) {
  Value data = Value::map();
  data.asMap().set("f", 1.0);
  data.asMap().set("i", 1);
  // The fraction in 1.0 is what lets a reader tell the float from the integer 1.
  EXPECT_EQ(StoreFormat::encode(data), R"({"format":1,"data":{"f":1.0,"i":1}})");
}

TEST_F(StoreTest, SameNameGivesSameObjectForTheRun) {
  auto a = SharedObject::getLocal("slot");
  a->data().asMap().set("x", 5);
  auto b = SharedObject::getLocal("slot");
  EXPECT_EQ(a.get(), b.get());
  EXPECT_EQ(b->data().asMap().find("x")->asInt(), 5);  // unflushed value seen
  // The local path is part of an object's identity: the same name under another path is a separate
  // store.
  EXPECT_NE(SharedObject::getLocal("slot", "sub").get(), a.get());
  EXPECT_NE(SharedObject::getLocal("other").get(), a.get());
}

TEST_F(StoreTest, RefusedNamesGiveError2134) {
  for (std::string bad : {"", "a b", "a~", "50%", "a&b", "back\\slash", "a;b", "a:b", "say\"", "it's", "a,b", "<",
                          ">", "why?", "#1"}) {
    SCOPED_TRACE(bad);
    try {
      SharedObject::getLocal(bad);
      // Records the failure without leaving the loop, so the remaining names are still tried.
      ADD_FAILURE() << "accepted";
    } catch (const PlatformError& e) {
      EXPECT_EQ(e.errorID, 2134);
      EXPECT_STREQ(e.what(), "Error #2134: Cannot create SharedObject.");
    }
  }
}

TEST_F(StoreTest, NamesNeverLeaveTheDirectory) {
  struct Case {
    std::string name, localPath, file;
  } cases[] = {
      {"_jc-p1", "", "_jc-p1.json"},
      {"../../etc/passwd", "", "..%2F..%2Fetc%2Fpasswd.json"},
      {"/abs", "", "%2Fabs.json"},
      {"caf\xc3\xa9", "", "caf%C3%A9.json"},
      {"n", "..", "%2E%2E/n.json"},
      {"n", "a/../..", "a%2F..%2F../n.json"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name + " in " + c.localPath);
    auto so = SharedObject::getLocal(c.name, c.localPath);
    // Slashes are escaped, so a name or a local path becomes a single path element: a/../.. turns
    // into the directory a%2F..%2F.. below the store. Dots in a name may stay because .json
    // follows them, but a local path of just two dots would climb out, so it becomes %2E%2E.
    EXPECT_EQ(fs::path(so->path()), dir_ / c.file);
    so->data().asMap().set("v", 1);
    so->flush();
    EXPECT_TRUE(fs::exists(dir_ / c.file));
  }
}

TEST_F(StoreTest, EmptyStoreFlushesWithoutTouchingTheDisk) {
  auto so = SharedObject::getLocal("fresh");
  EXPECT_EQ(so->flush(), SharedObject::Flushed);
  EXPECT_FALSE(fs::exists(so->path()));
}

TEST_F(StoreTest, ClearEmptiesAndDeletes) {
  auto so = SharedObject::getLocal("gone");
  so->data().asMap().set("a", 1);
  so->flush();
  // Without this check, the later test for a missing file would also pass if flush had written
  // nothing.
  ASSERT_TRUE(fs::exists(so->path()));
  EXPECT_GT(so->size(), 0u);
  so->clear();
  EXPECT_TRUE(so->data().asMap().empty());
  EXPECT_FALSE(fs::exists(so->path()));
  EXPECT_TRUE(reread("gone").asMap().empty());
}

TEST_F(StoreTest, CorruptFileReadsEmptyAndIsKeptAsideBeforeTheNextWrite) {
  const std::string cases[] = {
      "{not json",
      R"({"format":2,"data":{"a":1}})",     // a later format is not ours to overwrite
      R"({"format":1,"data":[1,2]})",       // data must be a map
      R"({"format":1,"data":{"x":{"$float":"maybe"}}})",
      std::string(5000, '[') + std::string(5000, ']'),
      "",
  };
  int n = 0;
  for (const std::string& text : cases) {
    SCOPED_TRACE(text.substr(0, 40));
    // A separate name per case, bad0, bad1 and so on, keeps each kept-aside file at the plain
    // .corrupt suffix.
    std::string name = "bad" + std::to_string(n++);
    fs::path file = dir_ / (name + ".json");
    writeText(file, text);
    auto so = SharedObject::getLocal(name);
    EXPECT_TRUE(so->data().asMap().empty());
    so->data().asMap().set("new", 1);
    so->flush();
    EXPECT_EQ(readText(fs::path(file.string() + ".corrupt")), text);
    EXPECT_EQ(reread(name).asMap().find("new")->asInt(), 1);
  }
}

TEST_F(StoreTest, SecondCorruptionDoesNotOverwriteTheFirstKeptFile) {
  fs::path file = dir_ / "twice.json";
  writeText(file, "first bad");
  auto so = SharedObject::getLocal("twice");
  so->data().asMap().set("a", 1);
  so->flush();
  // Forces the next getLocal to load the second bad text instead of returning the object already
  // in memory.
  SharedObject::clearCache();
  writeText(file, "second bad");
  so = SharedObject::getLocal("twice");
  so->data().asMap().set("a", 2);
  so->flush();
  EXPECT_EQ(readText(dir_ / "twice.json.corrupt"), "first bad");
  EXPECT_EQ(readText(dir_ / "twice.json.corrupt2"), "second bad");
}

TEST_F(StoreTest, FailedWriteRaisesStoreErrorAndKeepsTheOldFile) {
  auto so = SharedObject::getLocal("keep");
  so->data().asMap().set("level", 3);
  so->flush();
  std::string before = readText(so->path());

  // A directory in that place blocks the write even for a root user, whom permission bits would
  // not stop.
  fs::create_directory(so->path() + ".tmp");  // the temporary file cannot be created
  so->data().asMap().set("level", 4);
  try {
    so->flush();
    FAIL() << "flush succeeded";
  } catch (const PlatformError& e) {
    EXPECT_EQ(e.kind, PlatformError::Kind::Store);
    EXPECT_NE(std::string(e.what()).find("keep"), std::string::npos);
  }
  EXPECT_EQ(readText(so->path()), before);
  EXPECT_EQ(so->data().asMap().find("level")->asInt(), 4);  // memory keeps the new value
  EXPECT_EQ(SharedObject::getLocal("keep").get(), so.get());
  // Comes last because reread drops the cache, which the identity check above depends on.
  EXPECT_EQ(reread("keep").asMap().find("level")->asInt(), 3);
}

TEST_F(StoreTest, UnwritableDirectoryRaisesStoreError) {
  fs::path blocked = dir_ / "file-not-dir";
  writeText(blocked, "x");
  SharedObject::setDirectory(blocked.string());
  // Opening a store in an unusable directory succeeds; the error is raised when flush tries to
  // write.
  auto so = SharedObject::getLocal("any");
  so->data().asMap().set("a", 1);
  EXPECT_THROW(so->flush(), PlatformError);
  EXPECT_EQ(readText(blocked), "x");
}

TEST_F(StoreTest, DeathBetweenTemporaryFileAndRenameLeavesTheOldSave) {
  auto so = SharedObject::getLocal("crash");
  so->data().asMap().set("coins", 10);
  so->flush();

  // A type of its own shows that the exception leaving flush is the hook's, not a store error.
  struct Killed {};
  SharedObject::setBeforeRenameHook([](const std::string& tmp) {
    EXPECT_TRUE(fs::exists(tmp));
    // Leaving here skips the rename, so the disk looks as it would if the process had died: a
    // complete temporary file beside the old save.
    throw Killed{};
  });
  so->data().asMap().set("coins", 11);
  EXPECT_THROW(so->flush(), Killed);
  // The flush further down would throw again if the hook stayed installed.
  SharedObject::setBeforeRenameHook(nullptr);

  // The next run reads the old save, and its next write replaces the leftover.
  EXPECT_EQ(reread("crash").asMap().find("coins")->asInt(), 10);
  auto again = SharedObject::getLocal("crash");
  again->data().asMap().set("coins", 12);
  again->flush();
  EXPECT_EQ(reread("crash").asMap().find("coins")->asInt(), 12);
  EXPECT_FALSE(fs::exists(again->path() + ".tmp"));
}

// Restores an environment variable when it goes out of scope.
struct EnvVar {
  // A null value unsets the variable for the scope. The old value is copied first, since setenv
  // may invalidate the pointer getenv returned; an empty optional records that the variable was
  // unset.
  EnvVar(const char* name, const char* value) : name(name) {
    if (const char* old = std::getenv(name)) saved = old;
    if (value) setenv(name, value, 1);
    else unsetenv(name);
  }
  ~EnvVar() {
    if (saved) setenv(name, saved->c_str(), 1);
    else unsetenv(name);
  }
  // Only the pointer is kept, so the name must outlive this object, as a string literal does.
  const char* name;
  std::optional<std::string> saved;
};

TEST_F(StoreTest, DirectoryComesFromTheOverrideTheEnvironmentOrTheApplication) {
  EXPECT_EQ(SharedObject::directory(), dir_.string());
  SharedObject::setDirectory("");
  {
    EnvVar env("PLATFORM_STORE_DIR", (dir_ / "from-env").c_str());
    EXPECT_EQ(SharedObject::directory(), (dir_ / "from-env").string());
  }
  // Unset so that a value from the surrounding environment cannot take precedence over the data
  // home tested next.
  EnvVar env("PLATFORM_STORE_DIR", nullptr);
  EnvVar xdg("XDG_DATA_HOME", (dir_ / "xdg").c_str());
  std::string company, file = "dusk-and-dunes";
  // The test runs with or without an application. Without one, the expected directory is
  // xdg/dusk-and-dunes; with one, its company, if set, and its file name make up the path.
  if (auto* app = platform::app::Application::current()) {
    company = app->meta().company;
    file = app->meta().file;
  }
  fs::path expected = dir_ / "xdg";
  if (!company.empty()) expected /= company;
  expected /= file;
  // Paths compare element by element and a trailing separator counts, so the directory must be
  // reported with one.
  EXPECT_EQ(fs::path(SharedObject::directory()), expected / "");
}

TEST(StoreValue, CopiesAreDeepAndSelfAssignmentIsSafe) {
  Value a = Value::map();
  a.asMap().set("list", Value::List{1, 2});
  Value b = a;
  b.asMap().find("list")->asList().push_back(3);
  EXPECT_EQ(a.asMap().find("list")->asList().size(), 2u);

  // Assigning a value from inside its own subtree.
  a = a.asMap().find("list")->asList()[0];
  // The source, element 0 of the list, lives inside the tree being replaced, so its 1 has to
  // survive the destruction of the old contents.
  EXPECT_EQ(a, Value(1));
  // Kind is part of equality: an integer never equals a float of the same amount.
  EXPECT_NE(Value(3), Value(3.0));
  EXPECT_THROW(a.asString(), PlatformError);
}

}  // namespace
