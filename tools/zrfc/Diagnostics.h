#pragma once
// The faults of one zrfc run, one line each:
//   <source>: <path> (<Type>.<field>): <problem>
// collected in the order found. A run writes nothing when any was reported.

#include <string>
#include <vector>

namespace zrfc {

class Diagnostics {
 public:
  // where is "<Type>.<field>", or empty when the fault lies outside a record.
  void fault(const std::string& source, const std::string& path, const std::string& where,
             const std::string& problem);
  // A line given whole (syntax errors: "<source>:<line>:<column>: ...").
  void line(std::string text) { lines_.push_back(std::move(text)); }

  bool empty() const noexcept { return lines_.empty(); }
  const std::vector<std::string>& lines() const noexcept { return lines_; }

 private:
  std::vector<std::string> lines_;
};

}  // namespace zrfc
