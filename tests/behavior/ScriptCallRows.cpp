#include "StaticCallRows.h"

namespace behavior_test {

const std::vector<StaticCallRow>& scriptCallRows() {
  static const std::vector<StaticCallRow> rows = {};
  return rows;
}

}  // namespace behavior_test
