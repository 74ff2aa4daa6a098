/*
 * Takes sources from file to output in two phases. First each text is parsed, checked for
 * structure and handed to the compilers, which gather bytes in Outputs and faults in Diagnostics;
 * one bad source does not keep the others from being checked. Only when no fault was found are all
 * outputs written to temporary files and then renamed into place. Compilers must be added before
 * the first source is compiled, or their members count as unknown.
 */
#include "ZrfcDriver.h"

#include <filesystem>
#include <fstream>
#include <ostream>
#include <set>
#include <sstream>

#include "JsonStructure.h"

namespace zrfc {

namespace fs = std::filesystem;

bool Outputs::add(const std::string& relativePath, std::vector<uint8_t> bytes) {
  // emplace does not overwrite, so the first source to claim a path keeps it.
  return files_.emplace(relativePath, std::move(bytes)).second;
}

void ZrfcDriver::add(std::unique_ptr<SourceCompiler> compiler) {
  compilers_.push_back(std::move(compiler));
}

namespace {

// "<source>:<line>:<column>: <reason>" for a JSON syntax error at byte.
std::string syntaxError(const std::string& path, const std::string& text, size_t byte,
                        const std::string& what) {
  size_t line = 1, column = 1;
  // The parser counts bytes from 1, so byte - 1 characters precede the fault. For "{", a newline,
  // a space and "x" with byte 4, three characters are walked and the result is 2:2. The bound
  // keeps the walk inside the text.
  size_t end = std::min(byte > 0 ? byte - 1 : 0, text.size());
  for (size_t i = 0; i < end; ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  std::string reason = what;
  size_t colon = reason.find(": ");
  // Cuts the library's prefix up to the first ": ", which includes its own position, as the line
  // already starts with one.
  if (reason.rfind("[json.exception", 0) == 0 && colon != std::string::npos)
    reason = reason.substr(colon + 2);
  return path + ":" + std::to_string(line) + ":" + std::to_string(column) + ": " + reason;
}

}  // namespace

void ZrfcDriver::compileText(const std::string& path, const std::string& text, Outputs& outputs,
                             Diagnostics& diagnostics) {
  // Data files and other binaries start with a zero byte; no source holds one.
  if (text.find('\0') != std::string::npos) {
    diagnostics.line(path + ": not a text source");
    return;
  }
  Source source{path, {}};
  try {
    // parse_error derives from exception, so its handler has to come first; otherwise the position
    // would be lost.
    source.json = nlohmann::json::parse(text);
  } catch (const nlohmann::json::parse_error& e) {
    diagnostics.line(syntaxError(path, text, e.byte, e.what()));
    return;
  } catch (const nlohmann::json::exception& e) {
    // A number beyond double precision ("1e400"); the reader says no place.
    std::string reason = e.what();
    if (size_t bracket = reason.find("] "); bracket != std::string::npos) reason = reason.substr(bracket + 2);
    diagnostics.line(path + ": " + reason);
    return;
  }
  // Runs after the parse, since the scan relies on valid JSON, and before any compiler sees the
  // value.
  auto structural = JsonStructure::faults(path, text);
  if (!structural.empty()) {
    for (auto& l : structural) diagnostics.line(std::move(l));
    return;
  }
  if (!source.json.is_object()) {
    diagnostics.fault(path, "(source)", "", "expected a JSON object");
    return;
  }
  std::set<std::string> claimed;
  for (const auto& c : compilers_)
    for (const auto& m : c->members()) claimed.insert(m);
  // An unknown member does not stop the compilers below, so their faults show up in the same run.
  for (const auto& [key, value] : source.json.items())
    if (!claimed.count(key)) diagnostics.fault(path, key, "", "unknown member");
  for (const auto& c : compilers_) {
    // Gathered over all members first, so a compiler claiming both "zrf" and "root" is still
    // called once.
    bool mine = false;
    for (const auto& m : c->members()) mine = mine || source.json.contains(m);
    if (mine) c->compile(source, outputs, diagnostics);
  }
}

int ZrfcDriver::run(const std::string& outputFolder, const std::vector<std::string>& sources,
                    std::ostream& errors) {
  Diagnostics diagnostics;
  Outputs outputs;
  for (const std::string& path : sources) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
      diagnostics.line(path + ": cannot be read");
      continue;
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    compileText(path, buffer.str(), outputs, diagnostics);
  }

  if (!diagnostics.empty()) {
    for (const auto& l : diagnostics.lines()) errors << l << "\n";
    return 1;
  }
  // Everything is written aside first; only then does anything move into place.
  std::vector<std::pair<fs::path, fs::path>> moves;
  for (const auto& [relative, bytes] : outputs.files()) {
    fs::path target = fs::path(outputFolder) / relative;
    fs::path temp = target;
    // Appends to the file name itself: "a.zrf" becomes "a.zrf.zrfc-part" in the same folder, which
    // keeps the later rename within one folder.
    temp += ".zrfc-part";
    std::error_code ec;
    fs::create_directories(target.parent_path(), ec);
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer, so a late write error, such as a full disk, shows in the stream
    // state tested next.
    out.close();
    if (ec || !out) {
      errors << target.string() << ": cannot be written\n";
      // Nothing has been renamed yet, so removing the temporary files leaves existing targets as
      // they were.
      for (const auto& m : moves) fs::remove(m.first, ec);
      fs::remove(temp, ec);
      return 1;
    }
    moves.emplace_back(temp, target);
  }
  for (const auto& [temp, target] : moves) {
    std::error_code ec;
    // Replaces a file already at the target.
    fs::rename(temp, target, ec);
    if (ec) {
      errors << target.string() << ": cannot be written: " << ec.message() << "\n";
      return 1;
    }
  }
  return 0;
}

}  // namespace zrfc
