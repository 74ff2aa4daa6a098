/*
 * Scans JSON text once, character by character, for repeated keys and excessive nesting, which the
 * parsed value no longer shows or shows too late. A stack of open objects and arrays holds the
 * keys seen at each level. The text must have parsed already, because the scan does not check
 * brackets or quotes itself.
 */
#include "JsonStructure.h"

#include <set>

#include <nlohmann/json.hpp>

namespace zrfc {

namespace {

struct Level {
  bool object;
  // Tells a key from a string value: set on opening and after a comma, cleared once the key is
  // read. Arrays carry it too, but it is only consulted for objects.
  bool expectKey;
  std::set<std::string> keys;
};

}  // namespace

std::vector<std::string> JsonStructure::faults(const std::string& path, const std::string& text) {
  std::vector<std::string> out;
  std::vector<Level> levels;
  size_t line = 1, lineStart = 0;
  auto where = [&](size_t at) {
    // Columns count bytes from 1, so a character of several bytes moves the column by more than
    // one.
    return path + ":" + std::to_string(line) + ":" + std::to_string(at - lineStart + 1) + ": ";
  };
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    switch (c) {
      case '\n':
        ++line;
        lineStart = i + 1;
        break;
      case '"': {
        // Valid JSON: the string ends at the first quote not escaped.
        size_t end = i + 1;
        bool escaped = false;
        for (; end < text.size(); ++end) {
          if (escaped)
            escaped = false;
          else if (text[end] == '\\')
            escaped = true;
          else if (text[end] == '"')
            break;
        }
        if (!levels.empty() && levels.back().object && levels.back().expectKey) {
          std::string raw = text.substr(i, end - i + 1);
          std::string key = raw.find('\\') == std::string::npos
                                ? raw.substr(1, raw.size() - 2)
                                : nlohmann::json::parse(raw).get<std::string>();
          if (!levels.back().keys.insert(key).second)
            out.push_back(where(i) + "duplicate key " +
                          nlohmann::json(key).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
          levels.back().expectKey = false;
        }
        // Jumps to the closing quote, so brackets and commas inside strings are not taken for
        // structure.
        i = end;
        break;
      }
      case '{':
      case '[':
        // Tested before the push: 128 open levels pass and the 129th is reported.
        if (static_cast<int>(levels.size()) >= kMaxDepth) {
          out.push_back(where(i) + "nested too deeply (more than " + std::to_string(kMaxDepth) + " levels)");
          return out;
        }
        levels.push_back({c == '{', true, {}});
        break;
      case '}':
      case ']':
        if (!levels.empty()) levels.pop_back();
        break;
      case ',':
        if (!levels.empty() && levels.back().object) levels.back().expectKey = true;
        break;
      default:
        break;
    }
  }
  return out;
}

}  // namespace zrfc
