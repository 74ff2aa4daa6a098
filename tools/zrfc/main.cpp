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

int main(int argc, char** argv) {
  std::string out;
  std::vector<std::string> sources;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "-o" && i + 1 < argc)
      out = argv[++i];
    else
      sources.push_back(a);
  }
  if (out.empty() || sources.empty()) {
    std::cerr << "usage: zrfc -o <output folder> <source.json>...\n";
    return 2;
  }
  zrf::registerClasses();
  com::tessary::io::zrf::registerClasses();
  zrfc::ZrfcDriver driver;
  driver.add(std::make_unique<zrfc::DataCompiler>());
  return driver.run(out, sources, std::cerr);
}
