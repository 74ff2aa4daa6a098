#pragma once
// One compiler of zrfc's sources. The driver parses each source once and
// hands it to every compiler that claims one of its top-level members; a
// member that no compiler claims is refused. A compiler adds its outputs
// (paths below the output folder) and reports its faults; it writes nothing
// itself.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Diagnostics.h"

namespace zrfc {

// A parsed source file.
struct Source {
  std::string path;  // as named on the command line, for messages
  nlohmann::json json;
};

// The files a run will write: relative path -> bytes.
class Outputs {
 public:
  // False (and nothing added) when another source already writes that path.
  bool add(const std::string& relativePath, std::vector<uint8_t> bytes);
  const std::map<std::string, std::vector<uint8_t>>& files() const noexcept { return files_; }

 private:
  std::map<std::string, std::vector<uint8_t>> files_;
};

class SourceCompiler {
 public:
  virtual ~SourceCompiler() = default;
  // The top-level members this compiler handles.
  virtual std::vector<std::string> members() const = 0;
  // Called once per source that holds at least one of the members.
  virtual void compile(const Source& source, Outputs& outputs, Diagnostics& diagnostics) = 0;
};

}  // namespace zrfc
