#pragma once
// The checks over the packaged tree that need no record file: images sized as
// their side files say and drawn in palette colours only, fonts keeping the
// font rules with readable ink on their backgrounds, sounds decoding to what
// their descriptions ask, outlines readable against sand and dunes, and the
// title and game-over layouts fitting the screen. Collects what it measured
// and every failure; refers to the content tree.

#include <map>
#include <string>
#include <vector>

namespace tools::content {

class ContentTree;

class ConsistencyCheck {
 public:
  explicit ConsistencyCheck(const ContentTree& tree) : tree_(tree) {}

  void images();
  void fonts();
  void sounds();
  void contrast();
  void layout();

  // Type ID to the likes a selfie with it earns (the photographable types).
  static const std::map<int, int>& likesByType();

  const std::vector<std::string>& report() const { return report_; }
  const std::vector<std::string>& failures() const { return failures_; }

 private:
  void measured(const std::string& line) { report_.push_back(line); }
  void fail(const std::string& line) { failures_.push_back(line); }

  const ContentTree& tree_;
  std::vector<std::string> report_;
  std::vector<std::string> failures_;
};

}  // namespace tools::content
