#pragma once
// Form variables: ordered name -> value pairs, parsed from and encoded to
// "a=b&c=d" form encoding ("+" is a space). A value type.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform::net {

class URLVariables {
 public:
  explicit URLVariables(std::string_view source = "") { decode(source); }

  // Adds the pairs of `source`: split at "&" and at the first "=", names and
  // values URL-decoded. A name seen again replaces its value in place.
  void decode(std::string_view source);
  // The pairs in form encoding, in order.
  std::string toString() const;

  void set(std::string_view name, std::string_view value);
  // Null when absent.
  const std::string* get(std::string_view name) const;
  const std::vector<std::pair<std::string, std::string>>& entries() const noexcept { return entries_; }

  static std::string encodeComponent(std::string_view text);
  static std::string decodeComponent(std::string_view text);

 private:
  std::vector<std::pair<std::string, std::string>> entries_;
};

}  // namespace platform::net
