/*
 * Splits a text once into numbered lines, from which callers then take words and numbers. load
 * passes the whole file to fromText, so both sources follow the same rules. Stored lines still
 * hold their comments; only words drops them, so a reader can use "#" as data by looking at the
 * raw line.
 */
#include "TextSource.h"

#include "ContentError.h"

#include <charconv>
#include <fstream>
#include <sstream>

namespace tools::content {

TextSource TextSource::load(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw ContentError(path, "", "cannot read the file");
  std::ostringstream text;
  text << in.rdbuf();
  return fromText(path, text.str());
}

TextSource TextSource::fromText(const std::string& name, const std::string& text) {
  TextSource source;
  source.name_ = name;
  int number = 0;
  std::size_t pos = 0;
  // The "<=" gives an empty text one empty line, and "a\n" two lines, the second one empty.
  while (pos <= text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(pos, end - pos);
    ++number;
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
      line.pop_back();
    source.lines_.push_back({number, line});
    if (end == text.size()) break;
    pos = end + 1;
  }
  return source;
}

std::vector<std::string> TextSource::words(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  std::string word;
  while (in >> word) {
    if (word == "#") break;  // a lone "#" starts a comment; "#RRGGBB" is a value
    out.push_back(word);
  }
  return out;
}

int TextSource::integer(const Line& line, const std::string& word) const {
  int value = 0;
  const char* first = word.data();
  const char* last = word.data() + word.size();
  auto [ptr, ec] = std::from_chars(first, last, value);
  // Requiring the parse to reach the end rejects "12px", which would otherwise read as 12. Values
  // outside the int range fail through ec.
  if (ec != std::errc() || ptr != last)
    throw ContentError(name_, line.number, "\"" + word + "\" is not a whole number");
  return value;
}

double TextSource::number(const Line& line, const std::string& word) const {
  double value = 0;
  const char* first = word.data();
  const char* last = word.data() + word.size();
  auto [ptr, ec] = std::from_chars(first, last, value);
  // The whole word must be used, as in integer, but fractions and exponents such as "1e3" pass.
  if (ec != std::errc() || ptr != last)
    throw ContentError(name_, line.number, "\"" + word + "\" is not a number");
  return value;
}

}  // namespace tools::content
