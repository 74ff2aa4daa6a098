#pragma once
// What to fetch: the address, the method ("GET" or "POST"), the body or query
// data, its content type and extra request headers. A value type.

#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "platform/net/URLVariables.h"

namespace platform::net {

struct URLRequest {
  using Data = std::variant<std::monostate, std::string, URLVariables, std::vector<uint8_t>>;

  URLRequest() = default;
  explicit URLRequest(std::string url) : url(std::move(url)) {}

  std::string url;
  std::string method = "GET";
  // A POST sends it as the body (variables form-encoded; none: an empty
  // body); a GET appends text or variables to the address as the query.
  Data data;
  std::string contentType = "application/x-www-form-urlencoded";
  std::vector<std::pair<std::string, std::string>> requestHeaders;
};

}  // namespace platform::net
