// Script's value calls: comparing and converting dynamic values the way the
// game's scripts expect.
#include <string_view>

#include "behavior/Script.h"
#include "core/ClassBuilder.h"
#include "engine/Engine.h"
#include "models/actor/Group.h"

namespace com::tessary::behavior {

using core::Dynamic;

namespace {

// Booleans count as numbers here, so equal, asNumber, hasValue and isPrimitive all accept true and
// false wherever they accept a number.
bool numeric(const Dynamic& v) {
  return v.isNumber() || v.isBool();
}
double numberOf(const Dynamic& v) {
  return v.isBool() ? (v.toBool() ? 1.0 : 0.0) : v.toFloat();
}

// The equality of these calls: unlike the core's, Booleans equal the numbers
// 1 and 0, and a string equals an object whose text form it is.
bool equal(const Dynamic& a, const Dynamic& b) {
  // Null is settled before any conversion, so it equals only null and never 0, false or a text.
  if (a.isNull() || b.isNull()) return a.isNull() && b.isNull();
  // A number never equals a string, because no text is parsed here: 1 and "1" differ, while true
  // and 1 agree.
  if (numeric(a) || numeric(b)) return numeric(a) && numeric(b) && numberOf(a) == numberOf(b);
  if (a.isString() && b.isString()) return a.asString() == b.asString();
  if (a.isString()) return b.toString() == a.asString();
  if (b.isString()) return a.toString() == b.asString();
  return a == b;
}

// Unsigned byte order, null first: negative, zero or positive.
int order(const Dynamic& a, const Dynamic& b) {
  if (a.isNull() || b.isNull()) return a.isNull() ? (b.isNull() ? 0 : -1) : 1;
  // These own the converted texts that the views below point into, so they must outlive both
  // views.
  std::string ta, tb;
  const std::string_view sa =
      a.isString() ? std::string_view(a.asString()) : std::string_view(ta = a.toString());
  const std::string_view sb =
      b.isString() ? std::string_view(b.asString()) : std::string_view(tb = b.toString());
  // The comparison goes by bytes and not by numeric value, so "10" sorts before "9" and "Z" before
  // "a"; a prefix sorts before the longer string.
  return sa.compare(sb);
}

}  // namespace

bool Script::sameAs(const Dynamic& one, const Dynamic& two) {
  return equal(one, two);
}

bool Script::sameAsAny(const Dynamic& o, const Dynamic& one, const Dynamic& two) {
  return equal(o, one) || equal(o, two);
}

bool Script::asBoolean(const Dynamic& o) {
  // equal never matches a Boolean with a string, so the text "true" needs its own test. The number
  // 1 passes through the first test.
  return equal(o, Dynamic(true)) || o.toString() == "true";
}

bool Script::strCompare(const Dynamic& one, const Dynamic& two, int32_t whichWay) {
  // Zero falls into the second branch, so only a negative whichWay asks whether one comes before
  // two. Equal values give false either way.
  return whichWay < 0 ? order(one, two) < 0 : order(one, two) > 0;
}

bool Script::strCompareBefore(const Dynamic& a, const Dynamic& b) {
  return order(a, b) < 0;
}

bool Script::strCompareAfter(const Dynamic& a, const Dynamic& b) {
  return order(a, b) > 0;
}

double Script::asNumber(const Dynamic& value) {
  // Null gives 0 without reaching the parser; true gives 1 and false 0.
  if (value.isNull()) return 0;
  if (numeric(value)) return numberOf(value);
  return core::parseFloat(value.isString() ? value.asString() : value.toString());
}

bool Script::hasValue(const Dynamic& value) {
  // 0 and false count as values; among strings only the empty one does not.
  if (numeric(value)) return true;
  if (value.isString()) return !value.asString().empty();
  return !value.isNull();
}

bool Script::isPrimitive(const Dynamic& value) {
  return numeric(value);
}

Dynamic Script::getDefaultValue(const Dynamic& value) {
  if (value.isBool()) return Dynamic(false);
  if (value.isNumber()) return Dynamic(0);
  if (value.isString()) return Dynamic(std::string_view());
  // Null and objects have no default of their own and share the empty Dynamic.
  return {};
}

models::actor::Group* Script::getGroupByName(const std::string& name) {
  // Without an engine the lookup yields null, so callers must test the result.
  return engine ? engine->getGroupByName(name) : nullptr;
}

void script::registerValues(core::ClassBuilder<Script>& b) {
  b.staticMethod("sameAs", &Script::sameAs)
      .staticMethod("sameAsAny", &Script::sameAsAny)
      .staticMethod("asBoolean", &Script::asBoolean)
      .staticMethod("strCompare", &Script::strCompare)
      .staticMethod("strCompareBefore", &Script::strCompareBefore)
      .staticMethod("strCompareAfter", &Script::strCompareAfter)
      .staticMethod("asNumber", &Script::asNumber)
      .staticMethod("hasValue", &Script::hasValue)
      .staticMethod("isPrimitive", &Script::isPrimitive)
      .staticMethod("getDefaultValue", &Script::getDefaultValue)
      .staticMethod("getGroupByName", &Script::getGroupByName);
}

}  // namespace com::tessary::behavior
