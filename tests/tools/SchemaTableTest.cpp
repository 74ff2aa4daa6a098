// The generator's checks of the schema table, and the pinned fingerprint of
// the table that the hash 0x86C42C6A names.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "SchemaTable.h"
#include "io/zrf/RecordSchema.h"

namespace {

// Read afresh at every call, so a test may alter its copy freely. A file that cannot be opened
// gives an empty string, which then fails in the callers.
std::string table() {
  std::ifstream in(DD_SCHEMA_TABLE);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Changes the first occurrence only, so the pattern must match the table's spacing exactly and be
// specific enough to hit the intended type. A pattern that is not found is reported by name, and
// replace then throws std::out_of_range, which ends the test.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
  size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  return text.replace(at, from.size(), to);
}

// Counts the newlines before the needle and adds 1, so text on the first line gives 1. The needle
// must be present.
int lineOf(const std::string& text, const std::string& needle) {
  size_t at = text.find(needle);
  return 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<long>(at), '\n'));
}

// Returns the message of the SchemaError, or an empty string when the text parses, so a check that
// fails to fire shows up as a mismatch. Other exceptions pass through.
std::string failure(const std::string& text) {
  try {
    zrfgen::SchemaTable::parse(text, "records.schema");
  } catch (const zrfgen::SchemaError& e) {
    return e.what();
  }
  return "";
}

TEST(SchemaTable, TheEngineTableParses) {
  auto t = zrfgen::SchemaTable::parse(table(), "records.schema");
  EXPECT_EQ(t.hash(), 0x86C42C6Au);
  EXPECT_EQ(t.types().size(), 46u);
  EXPECT_EQ(zrfgen::SchemaTable::upperSnake("ZrfAnimShape"), "ZRF_ANIM_SHAPE");
  EXPECT_EQ(zrfgen::SchemaTable::capitalized("xParallaxFactor"), "XParallaxFactor");
}

TEST(SchemaTable, AWrongOffsetFailsNamingLineTypeAndField) {
  std::string text =
      replaced(table(), "durations       list<integer>  17", "durations       list<integer>  18");
  // The line is looked up in the altered text instead of being written down, so the table can grow
  // above this field without breaking the test.
  int line = lineOf(text, "durations       list<integer>  18");
  EXPECT_EQ(failure(text), "records.schema:" + std::to_string(line) +
                               ": ZrfBackground.durations: offset 18 in the table, 17 computed");
}

TEST(SchemaTable, EveryCheckNamesWhatIsWrong) {
  struct Case {
    const char* from;
    const char* to;
    const char* message;  // after "records.schema:<line>: "
  };
  // A row keeps everything but the faulty part, so that no other check fires first. Replacing
  // "volume" by "name" at offset 26, for example, leaves kind and offset right and only the name
  // repeated.
  const Case cases[] = {
      {"type 10 ZrfBackground area - parent ZrfResource size 51",
       "type 10 ZrfBackground area - parent ZrfResource size 52",
       "ZrfBackground: size 52 in the table, 51 computed"},
      {"type 12 ZrfBlank", "type 13 ZrfBlank",
       "ZrfBlank: typecode 13, expected 12 (typecodes run on from 9 without gaps)"},
      {"type 10 ZrfBackground area - parent ZrfResource", "type 10 ZrfBackground area - parent ZrfMusic",
       "ZrfBackground: parent ZrfMusic is not declared before it"},
      {"  position        inline<ZrfPoint>  0", "  position        inline<ZrfCorners>  0",
       "ZrfCircle.position: record type ZrfCorners is not declared before it"},
      {"  volume          integer  26", "  class           integer  26",
       "ZrfMusic.class: field name is not a usable C++ identifier"},
      {"  volume          integer  26", "  name            integer  26",
       "ZrfMusic.name: a field of this name exists already"},
      {"  volume          integer  26", "  volume          number   26",
       "ZrfMusic.volume: unknown kind 'number'"},
      {"  blanks          list<ZrfBlank>  45", "  blanks          list<ZrfCustomBlock>  45",
       "member cursors form a cycle: ZrfCustomBlock -> ZrfCustomBlock"},
      {"  shape           dynamic<ZrfPolyRegion|ZrfCircle>  12",
       "  shape           dynamic<ZrfPolyRegion|ZrfOval>  12",
       "ZrfRegion.shape: record type ZrfOval is not declared"},
  };
  for (const Case& c : cases) {
    std::string text = replaced(table(), c.from, c.to);
    std::string got = failure(text);
    // The line number is not pinned here, so the message is searched for behind its ": " and the
    // next check fixes the start.
    EXPECT_NE(got.find(std::string(": ") + c.message), std::string::npos) << got;
    EXPECT_EQ(got.rfind("records.schema:", 0), 0u) << got;
  }
}

// The hash is a name, not a checksum: this fingerprint of the table's
// canonical text fails when the table changes, as a reminder that a changed
// schema needs a new hash (and this pin a new value).
TEST(SchemaTable, FingerprintOfTheTableIsPinned) {
  const auto& schema = com::tessary::io::zrf::RecordSchema::get();
  // The schema keeps its hash as a signed 32-bit number, and this value is above the signed
  // maximum, hence the cast.
  EXPECT_EQ(schema.hash(), static_cast<int32_t>(0x86C42C6Au));
  // Compares the schema built into the engine with the table as it is on disk, so a difference
  // between the two fails even before the pinned number is considered.
  EXPECT_EQ(schema.fingerprint(), zrfgen::SchemaTable::parse(table(), "records.schema").fingerprint());
  EXPECT_EQ(schema.fingerprint(), 0xE2E2C377D6070BF3ull) << std::hex << schema.fingerprint();
}

}  // namespace
