// zrfc: compiles the game's JSON sources into the packaged data files.
//
//   zrfc -o <output folder> <source.json>...
//
// Each source is {"zrf": "<file>", "root": <value>}; the output is
// <output folder>/assets/data/<file>. Exit status 1 and nothing written when
// any source has a fault, one line per fault on standard error.

#include <iostream>

#include "DataCompiler.h"
#include "ZrfcDriver.h"
#include "io/zrf/RecordClasses.h"
#include "zrf/registerClasses.h"

namespace {
const char* const kUsage =
    "usage: zrfc -o <output folder> <source.json>...\n"
    "Compiles each source, {\"zrf\": \"<file>\", \"root\": <value>}, into <output "
    "folder>/assets/data/<file>.\n"
    "Writes nothing when any source has a fault; exit status 1 then.\n";
}

int main(int argc, char** argv) {
  std::string out;
  std::vector<std::string> sources;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--help" || a == "-h") {
      std::cout << kUsage;
      return 0;
    }
    if (a == "-o" && i + 1 < argc)
      out = argv[++i];
    else
      sources.push_back(a);
  }
  if (out.empty() || sources.empty()) {
    std::cerr << kUsage;
    return 2;
  }
  zrf::registerClasses();
  com::tessary::io::zrf::registerClasses();
  zrfc::ZrfcDriver driver;
  driver.add(std::make_unique<zrfc::DataCompiler>());
  return driver.run(out, sources, std::cerr);
}
