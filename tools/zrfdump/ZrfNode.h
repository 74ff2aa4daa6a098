#pragma once
// One value of a data file as the walker found it: a plain value, a record
// with its fields in layout order (parents first), a list with its items, or
// a marker where the walk stopped (a record or list met before, a nesting
// deeper than the walker's cap, a value the record library refused to read).
// Owns its children; refers to the types.

#include <cstdint>
#include <string>
#include <vector>

namespace zrf::core {
class ZrfType;
}

namespace zrfdump {

struct ZrfNode {
  enum class Kind { Null, Bool, Int, Float, String, Record, List, BackReference, TooDeep, Unreadable };
  struct Field;

  Kind kind = Kind::Null;
  bool boolValue = false;
  int32_t intValue = 0;
  double floatValue = 0;
  uint32_t floatBits = 0;  // the stored single-precision bits, NaN payloads included
  std::string text;  // String: the text; Unreadable: the library's message
  // Record and BackReference: the record's type. List: the stored element
  // type (null for an absent list).
  const zrf::core::ZrfType* type = nullptr;
  int32_t address = 0;
  std::vector<Field> fields;
  std::vector<ZrfNode> items;
};

struct ZrfNode::Field {
  std::string name;
  const zrf::core::ZrfType* slot;  // the field's declared type
  ZrfNode value;
};

}  // namespace zrfdump
