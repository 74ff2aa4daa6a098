// zrfdump run as a program over a compiled file with one bad string, over a
// chain of lists nested deeper than it walks, and over string bytes that are
// not UTF-8: the value is marked where it stands, every other value prints
// as it does for the intact file, and the exit status is 1 with a count on
// standard error.

#include <sys/wait.h>

#include <cstdlib>
#include <regex>

#include "ToolsFixtures.h"
#include "io/zrf/scene/ZrfSceneHeader.h"
#include "zrf/core/header/ZrfHeader.h"
#include "zrf/io/ZrfDynamicList.h"
#include "zrfwriter/ZrfWriter.h"

namespace toolstest {
namespace {

struct DumpOutput {
  int status;
  std::vector<std::string> lines;  // standard output
  std::string errors;
};

DumpOutput zrfdumpOver(const Scratch& scratch, const std::vector<uint8_t>& bytes, bool json) {
  fs::path file = scratch.write("scenes.zrf", std::string(bytes.begin(), bytes.end()));
  fs::path out = scratch.path() / "out.txt", err = scratch.path() / "err.txt";
  std::string command = std::string("'") + DD_ZRFDUMP + "' " + (json ? "--json " : "") + "'" + file.string() +
                        "' >'" + out.string() + "' 2>'" + err.string() + "'";
  int raw = std::system(command.c_str());
  DumpOutput d{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, {}, slurp(err)};
  std::istringstream text(slurp(out));
  for (std::string line; std::getline(text, line);) d.lines.push_back(line);
  return d;
}

void putBigEndian(std::vector<uint8_t>& bytes, size_t at, uint32_t v) {
  for (size_t i = 0; i < 4; ++i) bytes.at(at + i) = static_cast<uint8_t>(v >> (24 - 8 * i));
}

TEST(ZrfdumpRun, ABadStringIsMarkedAndEveryOtherValuePrints) {
  Scratch scratch;
  ASSERT_EQ(runZrfc(scratch.path() / "compiled", {fixturePath("scenes")}).status, 0);
  const std::vector<uint8_t> intact = bytesOf(scratch.path() / "compiled/assets/data/scenes.zrf");
  // The name slot of the first scene header ("Level 1", used nowhere else)
  // and its entry in the string table.
  auto r = reader(intact);
  zrfdump::ZrfWalker walker(*r);
  const zrfdump::ZrfNode root = walker.walk(r->getRoot());
  ASSERT_EQ(root.items.size(), 2u);
  const size_t nameAt = static_cast<size_t>(root.items[0].address) +
                        static_cast<size_t>(com::tessary::io::zrf::scene::ZrfSceneHeader::name->getAddress());
  const int32_t index = r->readInt(static_cast<int64_t>(nameAt));
  ASSERT_EQ(r->readString(static_cast<int64_t>(nameAt)), "Level 1");
  const size_t entryAt = static_cast<size_t>(r->getHeader().getStringTablePointer()) + 4 + 4 * static_cast<size_t>(index);

  struct Case {
    const char* what;
    size_t at;
    uint32_t value;
    std::string library;  // the library's message for the value
  };
  const Case cases[] = {
      {"string index past the table", nameAt, 999, "Can't read zrf. String index out of range: 999"},
      {"string bytes past the data", entryAt, static_cast<uint32_t>(intact.size() + 64),
       "Can't read zrf. String outside the data: " + std::to_string(index)},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> bad = intact;
    putBigEndian(bad, c.at, c.value);
    for (bool json : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (json ? ", --json" : ", text"));
      DumpOutput good = zrfdumpOver(scratch, intact, json);
      ASSERT_EQ(good.status, 0) << good.errors;
      DumpOutput dump = zrfdumpOver(scratch, bad, json);
      EXPECT_EQ(dump.status, 1);
      EXPECT_NE(dump.errors.find("1 value could not be read"), std::string::npos) << dump.errors;
      // Line for line the intact file's dump, but for the one value.
      ASSERT_EQ(dump.lines.size(), good.lines.size());
      std::vector<std::string> differing;
      for (size_t i = 0; i < good.lines.size(); ++i) {
        if (dump.lines[i] == good.lines[i]) continue;
        differing.push_back(dump.lines[i]);
        EXPECT_NE(good.lines[i].find("\"Level 1\""), std::string::npos) << good.lines[i];
      }
      ASSERT_EQ(differing.size(), 1u);
      const std::string mark = json ? "\"name\": {\"$error\": \"" + c.library + "\"}"
                                    : "name: <error: " + c.library + ">";
      EXPECT_NE(differing[0].find(mark), std::string::npos) << differing[0];
    }
  }
}

TEST(ZrfdumpRun, AChainNestedDeeperThanTheWalkIsMarkedCutShortNamingTheList) {
  Scratch scratch;
  auto w = core::make<zrf::io::ZrfWriter>(com::tessary::io::zrf::Typedefs::get());
  core::Dynamic inner;
  for (int i = 0; i < 100'000; ++i) {
    auto list = core::make<zrf::io::ZrfDynamicList>(*w);
    list->allocateNew(1);
    list->writeObject(inner);
    inner = core::Dynamic(list);
  }
  const std::vector<uint8_t> bytes = w->finish(inner);
  for (bool json : {false, true}) {
    SCOPED_TRACE(json ? "--json" : "text");
    DumpOutput dump = zrfdumpOver(scratch, bytes, json);
    EXPECT_EQ(dump.status, 1);
    EXPECT_NE(dump.errors.find("the dump is cut short: 1 value is nested too deep to be shown"), std::string::npos)
        << dump.errors;
    const std::regex mark(
        json ? R"re(^ *\{"\$error": "list<dynamic> @[0-9]+ \(nested too deep: the dump is cut short here\)"\}$)re"
             : R"re(^ *\[0\] list<dynamic> @[0-9]+ \(nested too deep: the dump is cut short here\)$)re");
    int marks = 0;
    for (const std::string& line : dump.lines) marks += std::regex_search(line, mark);
    EXPECT_EQ(marks, 1);
  }
}

// JSON holds text, not bytes: string bytes that are not UTF-8 would compile
// back as other bytes, so they are marked as not shown.
TEST(ZrfdumpRun, StringBytesThatAreNotUtf8AreMarkedNotShown) {
  Scratch scratch;
  ASSERT_EQ(runZrfc(scratch.path() / "compiled", {fixturePath("scenes")}).status, 0);
  const std::vector<uint8_t> intact = bytesOf(scratch.path() / "compiled/assets/data/scenes.zrf");
  // The bytes " 1" of the first scene header's name, "Level 1".
  const std::string name = "Level 1";
  auto at = std::search(intact.begin(), intact.end(), name.begin(), name.end());
  ASSERT_NE(at, intact.end());
  const size_t last = static_cast<size_t>(at - intact.begin()) + 5;
  struct Case {
    const char* what;
    uint8_t first, second;
    const char* shown;  // in the marker; null: printed as text
  };
  const Case cases[] = {
      {"a two-byte letter", 0xC3, 0xA9, nullptr},
      {"a lone byte past ASCII", 0x20, 0xFF, R"("Level \xFF")"},
      {"an overlong slash", 0xC0, 0xAF, R"("Level\xC0\xAF")"},
      {"a lead byte without its tail", 0xE2, 0x31, R"("Level\xE21")"},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> bytes = intact;
    bytes[last] = c.first;
    bytes[last + 1] = c.second;
    for (bool json : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (json ? ", --json" : ", text"));
      DumpOutput dump = zrfdumpOver(scratch, bytes, json);
      std::string nameLine;
      for (const std::string& line : dump.lines)
        if (line.find(json ? "\"name\": " : "name: ") != std::string::npos && nameLine.empty()) nameLine = line;
      if (!c.shown) {
        EXPECT_EQ(dump.status, 0) << dump.errors;
        EXPECT_NE(nameLine.find("\"Level\xC3\xA9\""), std::string::npos) << nameLine;
        continue;
      }
      EXPECT_EQ(dump.status, 1);
      EXPECT_NE(dump.errors.find("1 string is not valid UTF-8 and not shown"), std::string::npos) << dump.errors;
      const std::string marker = std::string("string bytes not valid UTF-8, not shown: ") + c.shown;
      EXPECT_NE(nameLine.find(json ? "\"name\": {\"$error\": " + nlohmann::json(marker).dump() + "}"
                                   : "name: <" + marker + ">"),
                std::string::npos)
          << nameLine;
    }
  }
}

}  // namespace
}  // namespace toolstest
