#pragma once
// The one failure the content tools report: a source that breaks a rule.
// Its text names the file, where in it (line or JSON pointer) and the reason,
// so a build log points straight at the offending line.

#include <stdexcept>
#include <string>

namespace tools::content {

class ContentError : public std::runtime_error {
 public:
  // "<file>: <where>: <reason>"; an empty where gives "<file>: <reason>".
  ContentError(const std::string& file, const std::string& where, const std::string& reason);
  // Convenience for line-based sources: where is "line N".
  ContentError(const std::string& file, int line, const std::string& reason);
};

}  // namespace tools::content
