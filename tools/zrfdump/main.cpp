// zrfdump: prints a data file of the engine's schema.
//
//   zrfdump [--json] [--lazy] <file>
//
// Text (the default): the header, then the root indented with type names and
// addresses. --json: the zrfc source form, which compiles back to the same
// bytes. --lazy decodes each string on first use. A file the library refuses
// gives its message on standard error and exit status 1. A value it cannot
// read, a list or record nested too deep to walk, and a string whose bytes
// are not UTF-8 (which JSON cannot carry, so no source would give them back)
// are marked where they stand and the rest is printed; the exit status is 1
// then, with a count of each kind on standard error. A string table the
// library refuses as a whole is read one string at a time instead, so that
// only the values using its bad strings are marked.

#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>

#include "DumpPrinter.h"
#include "ZrfWalker.h"
#include "io/zrf/RecordClasses.h"
#include "io/zrf/RecordSchema.h"
#include "io/zrf/Typedefs.h"
#include "zrf/ZrfError.h"
#include "zrf/io/ZrfReader.h"
#include "zrf/registerClasses.h"

namespace {
const char* const kUsage =
    "usage: zrfdump [--json] [--lazy] <file>\n"
    "Prints a data file: as text with type names and addresses, or with --json as the zrfc\n"
    "source that compiles back to the same bytes. --lazy decodes each string on first use.\n";
}

int main(int argc, char** argv) {
  bool json = false, lazy = false;
  std::string path;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--help" || a == "-h") {
      std::cout << kUsage;
      return 0;
    }
    if (a == "--json")
      json = true;
    else if (a == "--lazy")
      lazy = true;
    else if (path.empty())
      path = a;
    else
      path.clear(), i = argc;
  }
  if (path.empty()) {
    std::cerr << kUsage;
    return 2;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::cerr << path << ": cannot be read\n";
    return 1;
  }
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  zrf::registerClasses();
  com::tessary::io::zrf::registerClasses();
  int status = 0;
  try {
    auto reader = core::make<zrf::io::ZrfReader>(com::tessary::io::zrf::Typedefs::get(), false, !lazy);
    try {
      reader->readData(bytes);
    } catch (const zrf::ZrfError& e) {
      if (lazy) throw;
      // Only the strings differ between the two modes: when the file reads
      // with each string decoded on use, the faulty ones are marked below.
      auto oneByOne = core::make<zrf::io::ZrfReader>(com::tessary::io::zrf::Typedefs::get(), false, false);
      try {
        oneByOne->readData(std::move(bytes));
      } catch (const zrf::ZrfError&) {
        throw e;
      }
      std::cerr << e.text() << " (reading each string on use instead)\n";
      reader = oneByOne;
      status = 1;
    }
    zrfdump::ZrfWalker walker(*reader, json);
    zrfdump::ZrfNode root = walker.walk(reader->getRoot());
    std::ostringstream out;
    if (json) {
      std::string name = std::filesystem::path(path).filename().string();
      using Schema = com::tessary::io::zrf::RecordSchema;
      const Schema::Root* rootKind = Schema::get().rootFor(name);
      bool plain = rootKind && (rootKind->value.kind == Schema::Kind::Record ||
                            (rootKind->value.kind == Schema::Kind::List &&
                             rootKind->value.element.front().kind == Schema::Kind::Record));
      zrfdump::DumpPrinter::json(out, name, root, plain);
    } else {
      zrfdump::DumpPrinter::text(out, *reader, root);
    }
    std::cout << out.str();
    if (size_t n = walker.unreadable()) {
      std::cerr << path << ": " << n << (n == 1 ? " value" : " values") << " could not be read\n";
      status = 1;
    }
    if (size_t n = walker.tooDeep()) {
      std::cerr << path << ": the dump is cut short: " << n << (n == 1 ? " value is" : " values are")
                << " nested too deep to be shown\n";
      status = 1;
    }
    if (size_t n = walker.notUtf8()) {
      std::cerr << path << ": " << n << (n == 1 ? " string is" : " strings are")
                << " not valid UTF-8 and not shown\n";
      status = 1;
    }
  } catch (const zrf::ZrfError& e) {
    std::cerr << e.text() << "\n";
    return 1;
  }
  return status;
}
