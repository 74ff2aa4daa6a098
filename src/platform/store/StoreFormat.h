#pragma once
// The file format of one store: `{ "format": 1, "data": <value> }` in JSON.
// Ints are JSON integers, floats always carry a fraction or exponent (1.0),
// NaN and the infinities are {"$float": "nan" | "inf" | "-inf"}, objects are
// {"$class": name, "$fields": {...}}, and map keys that begin with "$" are
// escaped by doubling the "$". Decoding gives back exactly the encoded tree.
// Stateless; owns nothing.

#include <optional>
#include <string>
#include <string_view>

#include "platform/store/Value.h"

namespace platform::store {

class StoreFormat {
 public:
  static constexpr int kVersion = 1;
  // Trees nested deeper than this are refused both ways (a crafted file must
  // not exhaust the stack).
  static constexpr int kMaxDepth = 512;

  // The file text for a store whose data is `data`. Throws PlatformError of
  // kind Store when the tree is nested deeper than kMaxDepth.
  static std::string encode(const Value& data);
  // The data of a file text; empty when the text is not JSON, is not this
  // format (or another version of it), or nests deeper than kMaxDepth.
  static std::optional<Value> decode(std::string_view text);
};

}  // namespace platform::store
