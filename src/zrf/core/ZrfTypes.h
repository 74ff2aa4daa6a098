#pragma once
// The six basic types, created once in this order: boolean (1 byte), integer,
// float, string (an index into the string table), list (a list address), each
// 4 bytes, and dynamic (typecode and payload, 8 bytes). They are the only
// basic type objects: readers recognise basic values by comparing with these.

#include "zrf/core/ZrfType.h"

namespace zrf::core {

class ZrfTypes {
  static const ZrfType& basic(int index);

 public:
  static inline const ZrfType* const BOOLEAN = &basic(0);
  static inline const ZrfType* const INTEGER = &basic(1);
  static inline const ZrfType* const FLOAT = &basic(2);
  static inline const ZrfType* const STRING = &basic(3);
  static inline const ZrfType* const LIST = &basic(4);
  static inline const ZrfType* const DYNAMIC = &basic(5);

  // The basic type of that name ("boolean" .. "dynamic"), or null.
  static const ZrfType* byName(const std::string& name);
};

}  // namespace zrf::core
