#include "StaticCallRows.h"

namespace behavior_test {

namespace {
using K = core::FieldKind;
constexpr K D = K::Dynamic, B = K::Bool, I = K::Int, S = K::String;
}  // namespace

const std::vector<StaticCallRow>& behaviorCallRows() {
  static const std::vector<StaticCallRow> rows = {
      // Values
      {"sameAs", {D, D}, {}},
      {"sameAsAny", {D, D, D}, {}},
      {"asBoolean", {D}, {}},
      {"strCompare", {D, D, I}, {}},
      {"strCompareBefore", {D, D}, {}},
      {"strCompareAfter", {D, D}, {}},
      {"asNumber", {D}, {}},
      {"hasValue", {D}, {}},
      {"isPrimitive", {D}, {}},
      {"getDefaultValue", {D}, {}},
      // GameAttributes
      {"setGameAttribute", {S, D}, {}},
      {"getGameAttribute", {S}, {}},
      {"setSavable", {S, B}, {}},
  };
  return rows;
}

}  // namespace behavior_test
