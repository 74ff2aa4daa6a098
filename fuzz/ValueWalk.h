#pragma once
// The fuzz targets' walk over every value of a data file the way the engine
// meets them: each record's fields through the generated getters (by name,
// parents' fields first), each list through its cursor, each dynamic value
// through the dynamic reader; and every record the data loader decodes
// attributes of goes through that decoding too (the game's attributes,
// behaviour definitions, actor types' behaviour values). A list or record met
// again on its own path is not entered again, nesting stops at a fixed depth
// and the walk at a fixed number of values: the walk itself never loops.
// Raises what the code under test raises. Refers to nothing after walk().

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "core/Dynamic.h"

namespace zrf::core {
class ZrfObject;
}
namespace zrf::io {
class ZrfListBase;
}

namespace fuzzing {

class ValueWalk {
 public:
  explicit ValueWalk(size_t maxValues = 20000, int maxDepth = 64)
      : maxValues_(maxValues), maxDepth_(maxDepth) {}

  void walk(const ::core::Dynamic& value) { this->value(value, 0); }

 private:
  void value(const ::core::Dynamic& v, int depth);
  void record(zrf::core::ZrfObject& r, int depth);
  void list(zrf::io::ZrfListBase& l, int depth);
  void decodeAttributes(zrf::core::ZrfObject& r);
  bool spend();

  size_t maxValues_;
  int maxDepth_;
  size_t values_ = 0;
  std::vector<std::pair<int64_t, const void*>> path_;
};

}  // namespace fuzzing
