// zrfgen: turns the record schema table into the record classes, the typedef
// set, their registration and the schema description, written below an output
// root. Files whose contents did not change are left alone.
//
//   zrfgen <table> <output root> [--namespace ns] [--dotted name] [--include dir] [--typedefs Name]

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "CodeGenerator.h"
#include "SchemaTable.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
  std::vector<std::string> positional;
  zrfgen::GeneratorOptions options;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) {
        std::cerr << "zrfgen: " << a << " needs a value\n";
        std::exit(2);
      }
      return argv[++i];
    };
    if (a == "--namespace")
      options.nameSpace = value();
    else if (a == "--dotted")
      options.dotted = value();
    else if (a == "--include")
      options.includeDir = value();
    else if (a == "--typedefs")
      options.typedefs = value();
    else
      positional.push_back(a);
  }
  if (positional.size() != 2) {
    std::cerr << "usage: zrfgen <table> <output root> [--namespace ns] [--dotted name] [--include dir] "
                 "[--typedefs Name]\n";
    return 2;
  }
  std::ifstream in(positional[0], std::ios::binary);
  if (!in) {
    std::cerr << "zrfgen: cannot read " << positional[0] << "\n";
    return 1;
  }
  std::stringstream text;
  text << in.rdbuf();
  options.schemaFile = fs::path(positional[0]).filename().string();
  try {
    auto table = zrfgen::SchemaTable::parse(text.str(), positional[0]);
    zrfgen::CodeGenerator generator(table, options);
    for (const auto& [path, contents] : generator.generate()) {
      fs::path target = fs::path(positional[1]) / path;
      fs::create_directories(target.parent_path());
      std::ifstream old(target, std::ios::binary);
      std::stringstream existing;
      if (old) existing << old.rdbuf();
      if (old && existing.str() == contents) continue;
      old.close();
      fs::path temp = target;
      temp += ".tmp";
      {
        std::ofstream outFile(temp, std::ios::binary | std::ios::trunc);
        outFile << contents;
        if (!outFile) {
          std::cerr << "zrfgen: cannot write " << temp << "\n";
          return 1;
        }
      }
      fs::rename(temp, target);
    }
  } catch (const zrfgen::SchemaError& e) {
    std::cerr << e.what() << "\n";
    return 1;
  }
  return 0;
}
