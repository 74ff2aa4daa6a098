#pragma once
// A line-based text source: the file's lines with their numbers, comments
// (from a lone "#" word to the end of a header line) and trailing blanks removed.
// Owns a copy of the text; the readers of art, tiles and fonts walk it.

#include <string>
#include <vector>

namespace tools::content {

class TextSource {
 public:
  struct Line {
    int number;        // 1-based line number in the file
    std::string text;  // the line without its end of line and trailing blanks
  };

  // Reads the file; a missing or unreadable file throws ContentError.
  static TextSource load(const std::string& path);
  // Builds a source from text in memory (tests, generated sources).
  static TextSource fromText(const std::string& name, const std::string& text);

  const std::string& name() const { return name_; }
  const std::vector<Line>& lines() const { return lines_; }

  // Splits a header line into blank-separated words; a "#" word starts a comment.
  static std::vector<std::string> words(const std::string& text);
  // Parses a whole word as an integer or throws ContentError naming the line.
  int integer(const Line& line, const std::string& word) const;
  double number(const Line& line, const std::string& word) const;

 private:
  std::string name_;
  std::vector<Line> lines_;
};

}  // namespace tools::content
