/*
 * Runs the data tools inside the test process, so that a test sees exit status and error text as
 * plain values. Checked-in JSON is loaded fresh for each use and may be altered, written to a
 * scratch folder and compiled from there; compiled bytes go the other way, through a reader and a
 * walk, to printed JSON. The compile helper registers the record classes itself, while the reading
 * helpers do not.
 */
#pragma once
// Shared helpers of the data-tool tests: the checked-in sources, a scratch
// folder per test, and in-process runs of zrfc and zrfdump's walk.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "DataCompiler.h"
#include "DumpPrinter.h"
#include "ZrfWalker.h"
#include "ZrfcDriver.h"
#include "io/zrf/RecordClasses.h"
#include "io/zrf/RecordSchema.h"
#include "io/zrf/Typedefs.h"
#include "zrf/io/ZrfReader.h"
#include "zrf/registerClasses.h"

namespace toolstest {

namespace fs = std::filesystem;

inline const std::vector<std::string>& fixtureNames() {
  static const std::vector<std::string> names = {"game",      "scenes",  "resources",
                                                 "behaviors", "scene-1", "scene-2"};
  return names;
}

inline std::string fixturePath(const std::string& name) {
  return std::string(DD_TOOLS_TEST_DATA) + "/" + name + ".json";
}

// Binary mode keeps the bytes exact for compiled files. A file that cannot be opened yields an
// empty string, which fixture then fails to parse with an exception.
inline std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

inline std::vector<uint8_t> bytesOf(const fs::path& p) {
  std::string s = slurp(p);
  return std::vector<uint8_t>(s.begin(), s.end());
}

inline nlohmann::json fixture(const std::string& name) {
  return nlohmann::json::parse(slurp(fixturePath(name)));
}

// A fresh folder under the system's temporary folder, removed afterwards.
class Scratch {
 public:
  // The test's name and the process id keep parallel test processes apart. Two objects alive in
  // one test would share the folder, and the second would empty it, so use one at a time.
  Scratch() {
    auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    path_ = fs::temp_directory_path() /
            ("zrf-tools-" + std::string(info ? info->name() : "run") + "-" + std::to_string(::getpid()));
    // Clears what an earlier run that never reached its destructor may have left under the same
    // name.
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  ~Scratch() { fs::remove_all(path_); }
  const fs::path& path() const { return path_; }
  fs::path write(const std::string& name, const std::string& text) const {
    fs::path p = path_ / name;
    // The temporary stream closes at the end of this statement, so the file is complete before its
    // path is returned.
    std::ofstream(p, std::ios::binary) << text;
    return p;
  }

 private:
  fs::path path_;
};

struct ToolRun {
  int status;
  std::string errors;
};

inline ToolRun runZrfc(const fs::path& out, const std::vector<std::string>& sources) {
  zrf::registerClasses();
  com::tessary::io::zrf::registerClasses();
  zrfc::ZrfcDriver driver;
  driver.add(std::make_unique<zrfc::DataCompiler>());
  std::ostringstream errors;
  int status = driver.run(out.string(), sources, errors);
  return {status, errors.str()};
}

inline core::Ref<zrf::io::ZrfReader> reader(std::vector<uint8_t> bytes, bool eager = true) {
  auto r = core::make<zrf::io::ZrfReader>(com::tessary::io::zrf::Typedefs::get(), false, eager);
  r->readData(std::move(bytes));
  return r;
}

// zrfdump --json of the bytes, under the data file's name.
inline std::string dumpJson(const std::string& fileName, std::vector<uint8_t> bytes) {
  auto r = reader(std::move(bytes));
  zrfdump::ZrfWalker walker(*r, true);
  auto root = walker.walk(r->getRoot());
  using Schema = com::tessary::io::zrf::RecordSchema;
  const auto* rootKind = Schema::get().rootFor(fileName);
  // True for a root that is a record or a list whose first allowed element kind is a record. The
  // file name must be one the schema knows.
  bool plain =
      rootKind->value.kind == Schema::Kind::Record || rootKind->value.element.front().kind == Schema::Kind::Record;
  std::ostringstream out;
  zrfdump::DumpPrinter::json(out, fileName, root, plain);
  return out.str();
}

}  // namespace toolstest
