// contentpack: assembles the packaged asset tree from the generated units.
//   contentpack <game-dir> <preload-list> <scale folder> <unit-dir>...
// Replaces <game-dir> as a whole (assets/... and manifest/default.json) and
// writes the preload list, which is embedded into the program, not packaged.

#include "AssetTree.h"
#include "contentkit/OutputFolder.h"

#include <filesystem>
#include <fstream>
#include <iostream>

using namespace tools::content;
namespace fs = std::filesystem;

int main(int argc, char** argv) {
  try {
    if (argc < 5) {
      std::cerr << "usage: contentpack <game-dir> <preload-list> <scale folder> <unit-dir>...\n";
      return 2;
    }
    AssetTree tree;
    for (int i = 4; i < argc; ++i) tree.addUnit(argv[i]);
    OutputFolder out(argv[1]);
    for (const auto& [id, path] : tree.entries())
      fs::copy_file(path, out.file(id), fs::copy_options::overwrite_existing);
    out.writeText("manifest/default.json", tree.manifest());

    fs::path preload = argv[2];
    fs::create_directories(preload.parent_path());
    fs::path temp = preload;
    temp += ".tmp";
    {
      std::ofstream list(temp, std::ios::binary | std::ios::trunc);
      list << tree.preloadList(argv[3]);
      if (!list) throw std::runtime_error(temp.string() + ": cannot write");
    }
    out.commit();
    fs::rename(temp, preload);
    return 0;
  } catch (const std::exception& e) {
    std::cerr << e.what() << "\n";
    return 1;
  }
}
