#pragma once
// One value of a data file as the walker found it: a plain value, a record
// with its fields in layout order (parents first), a list with its items, or
// a marker where the walk stopped (a record or list met before, a nesting
// deeper than the walker's cap, a value the record library refused to read,
// a string whose bytes are not UTF-8, which no JSON text can carry as they
// are). Owns its children; refers to the types.

#include <cstdint>
#include <string>
#include <vector>

namespace zrf::core {
class ZrfType;
}

namespace zrfdump {

struct ZrfNode {
  enum class Kind { Null, Bool, Int, Float, String, Record, List, BackReference, TooDeep, Unreadable, NotUtf8 };
  struct Field;

  Kind kind = Kind::Null;
  bool boolValue = false;
  int32_t intValue = 0;
  double floatValue = 0;
  uint32_t floatBits = 0;  // the stored single-precision bits, NaN payloads included
  // String and NotUtf8: the stored bytes; Unreadable: the library's message.
  std::string text;
  // Record and BackReference: the record's type. List: the stored element
  // type (null for an absent list). TooDeep: the record's type, or the
  // list's element type when its head could be read.
  const zrf::core::ZrfType* type = nullptr;
  bool list = false;  // TooDeep: a list, not a record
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
