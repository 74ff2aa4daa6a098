#pragma once
// The zrfc run: parses every source once (syntax errors give file, line and
// column), hands each to the compilers that claim its members, refuses
// members nobody claims, and writes the outputs below the output folder only
// when the whole run found no fault; each file is written beside its place
// and renamed into it. Owns its compilers.

#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "SourceCompiler.h"

namespace zrfc {

class ZrfcDriver {
 public:
  void add(std::unique_ptr<SourceCompiler> compiler);
  // Parses and checks one source's text and hands it to its compilers,
  // which add their outputs; writes nothing.
  void compileText(const std::string& path, const std::string& text, Outputs& outputs,
                   Diagnostics& diagnostics);
  // Returns the exit status: 0, or 1 with one line per fault on errors.
  int run(const std::string& outputFolder, const std::vector<std::string>& sources, std::ostream& errors);

 private:
  std::vector<std::unique_ptr<SourceCompiler>> compilers_;
};

}  // namespace zrfc
