#pragma once
// What the JSON reader takes silently in a source text: nesting deeper than
// the compiler's limit (a few thousand levels would overflow the compiler's
// stack) and a key given twice in one object (the reader would keep the
// last). Each is reported with the source, line and column, in the form of
// a syntax error. Holds no state.

#include <string>
#include <vector>

namespace zrfc {

class JsonStructure {
 public:
  // Deeper than any source needs: a dump of the deepest file zrfdump
  // prints nests about 100 levels.
  static constexpr int kMaxDepth = 128;

  // The faults of text, which must be valid JSON: every repeated key, and
  // the first place that nests deeper than kMaxDepth (the scan stops there).
  // Lines are "<path>:<line>:<column>: <reason>".
  static std::vector<std::string> faults(const std::string& path, const std::string& text);
};

}  // namespace zrfc
