// contentc: the data sources of content/ as record sources for the data compiler.
//   contentc <content-dir> <stage-dir> <out-dir>
// Writes <out-dir>/<file>.json ({"zrf": "<file>.zrf", "root": ...}) for game.zrf,
// scenes.zrf, resources.zrf, behaviors.zrf and every scene-<id>.zrf, replacing
// <out-dir> as a whole; a broken rule writes nothing and exits with status 1.

#include "RecordFrontEnd.h"
#include "contentkit/OutputFolder.h"

#include <iostream>

using namespace tools::content;

int main(int argc, char** argv) {
  try {
    if (argc != 4) {
      std::cerr << "usage: contentc <content-dir> <stage-dir> <out-dir>\n";
      return 2;
    }
    RecordFrontEnd frontEnd(argv[1], argv[2]);
    frontEnd.load();
    auto sources = frontEnd.recordSources();
    OutputFolder out(argv[3]);
    for (const auto& [file, source] : sources)
      out.writeText(file.substr(0, file.size() - 4) + ".json", source.dump(1) + "\n");
    out.commit();
    std::string counts;
    for (const auto& [kind, n] : frontEnd.resolved())
      counts += (counts.empty() ? "" : ", ") + std::to_string(n) + " " + kind;
    std::cout << "contentc: " << sources.size() << " record sources; references resolved: " << counts << "\n";
    return 0;
  } catch (const std::exception& e) {
    std::cerr << e.what() << "\n";
    return 1;
  }
}
