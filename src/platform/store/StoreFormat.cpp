/*
 * Translates between a Value tree and the JSON text of a store file. encode wraps the tree with a
 * version number and converts it recursively; decode checks nesting on the raw text, parses,
 * checks the wrapper, then rebuilds the tree. Kinds that JSON lacks travel as small objects whose
 * keys begin with a single "$", and escaping user keys keeps the two apart. Failure differs by
 * direction: encode throws a PlatformError for a tree that is too deep, while decode returns an
 * empty optional for text it refuses.
 */
#include "platform/store/StoreFormat.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/sys/PlatformError.h"

namespace platform::store {

namespace {

using Json = nlohmann::ordered_json;

// Unwinds the recursion in toJson; encode catches it and raises the public error instead.
struct TooDeep {};

// A user key "$class" is written as "$$class", so it cannot pass for the object marker. "$$x"
// becomes "$$$x", and unescapeKey removes exactly one "$" again.
std::string escapeKey(const std::string& key) { return key.starts_with('$') ? "$" + key : key; }

std::string unescapeKey(const std::string& key) { return key.starts_with("$$") ? key.substr(1) : key; }

Json toJson(const Value& v, int depth) {
  if (depth > StoreFormat::kMaxDepth) throw TooDeep{};
  switch (v.kind()) {
    case Value::Kind::Null: return nullptr;
    case Value::Kind::Bool: return v.asBool();
    case Value::Kind::Int: return v.asInt();
    case Value::Kind::Float: {
      double f = v.asFloat();
      if (std::isnan(f)) return Json{{"$float", "nan"}};
      if (std::isinf(f)) return Json{{"$float", f > 0 ? "inf" : "-inf"}};
      return f;  // the serializer always writes a fraction or an exponent
    }
    case Value::Kind::String: return v.asString();
    case Value::Kind::List: {
      Json a = Json::array();
      for (const Value& e : v.asList()) a.push_back(toJson(e, depth + 1));
      return a;
    }
    case Value::Kind::Map: {
      Json o = Json::object();
      for (const auto& [k, e] : v.asMap()) o[escapeKey(k)] = toJson(e, depth + 1);
      return o;
    }
    case Value::Kind::Object: {
      const Value::Object& obj = v.asObject();
      Json fields = Json::object();
      // An object opens two JSON levels, its own braces and those of "$fields", so its children
      // count two deeper. fromJson uses the same step, so both directions stop at the same depth.
      for (const auto& [k, e] : obj.fields) fields[escapeKey(k)] = toJson(e, depth + 2);
      Json o = Json::object();
      o["$class"] = obj.className;
      o["$fields"] = std::move(fields);
      return o;
    }
  }
  return nullptr;
}

// Returns false when the JSON is not a tree this format writes.
bool fromJson(const Json& j, Value& out, int depth) {
  if (depth > StoreFormat::kMaxDepth) return false;
  switch (j.type()) {
    case Json::value_t::null: out = Value(); return true;
    case Json::value_t::boolean: out = Value(j.get<bool>()); return true;
    case Json::value_t::number_integer: out = Value(j.get<int64_t>()); return true;
    // Only a foreign file holds integers above the int64 range; keep their value.
    case Json::value_t::number_unsigned: {
      uint64_t u = j.get<uint64_t>();
      // The parser reports non-negative integers as unsigned, so an ordinary 120 arrives here and
      // becomes an Int. 9223372036854775808, one above INT64_MAX, becomes a Float.
      out = u <= static_cast<uint64_t>(INT64_MAX) ? Value(static_cast<int64_t>(u)) : Value(static_cast<double>(u));
      return true;
    }
    case Json::value_t::number_float: out = Value(j.get<double>()); return true;
    case Json::value_t::string: out = Value(j.get<std::string>()); return true;
    case Json::value_t::array: {
      Value::List list;
      list.reserve(j.size());
      for (const Json& e : j) {
        // The element is decoded in place. On failure the partial list is a local that is dropped,
        // and out is left unassigned.
        if (!fromJson(e, list.emplace_back(), depth + 1)) return false;
      }
      out = Value(std::move(list));
      return true;
    }
    case Json::value_t::object: {
      // Must be tested before the general map case. A user map with the single key "$float" was
      // written as "$$float" and does not match.
      if (j.size() == 1 && j.contains("$float")) {
        const Json& s = j["$float"];
        if (!s.is_string()) return false;
        const std::string& t = s.get_ref<const std::string&>();
        if (t == "nan") out = Value(std::nan(""));
        else if (t == "inf") out = Value(HUGE_VAL);
        else if (t == "-inf") out = Value(-HUGE_VAL);
        else return false;
        return true;
      }
      if (j.contains("$class")) {
        // Exactly the two marker keys are allowed; a further key or a wrong type refuses the whole
        // file, not just this object.
        if (j.size() != 2 || !j["$class"].is_string() || !j.contains("$fields") || !j["$fields"].is_object())
          return false;
        Value obj = Value::object(j["$class"].get<std::string>());
        for (const auto& [k, e] : j["$fields"].items()) {
          Value field;
          if (!fromJson(e, field, depth + 2)) return false;
          obj.asObject().fields.set(unescapeKey(k), std::move(field));
        }
        out = std::move(obj);
        return true;
      }
      Value map = Value::map();
      for (const auto& [k, e] : j.items()) {
        Value field;
        if (!fromJson(e, field, depth + 1)) return false;
        map.asMap().set(unescapeKey(k), std::move(field));
      }
      out = std::move(map);
      return true;
    }
    // Parsing JSON text yields neither of these as a nested value; the cases complete the switch.
    case Json::value_t::binary:
    case Json::value_t::discarded: return false;
  }
  return false;
}

// nlohmann's parser is iterative, but destroying a deep tree is not: count the
// nesting on the raw text first so a crafted file is refused before parsing.
bool nestsTooDeep(std::string_view text) {
  // With kMaxDepth at 512 the limit is 512 * 2 + 3 = 1027 open brackets, and the 1028th is
  // refused. This is only a coarse guard, as fromJson applies the exact depth later. Brackets
  // inside strings are skipped, and unbalanced ones are left for the parser to reject.
  int depth = 0;
  bool inString = false, escaped = false;
  for (char c : text) {
    if (inString) {
      if (escaped) escaped = false;
      else if (c == '\\') escaped = true;
      else if (c == '"') inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      // The file's own wrapper and the object encoding add up to three levels.
      if (++depth > StoreFormat::kMaxDepth * 2 + 3) return true;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return false;
}

}  // namespace

std::string StoreFormat::encode(const Value& data) {
  Json file = Json::object();
  file["format"] = kVersion;
  try {
    file["data"] = toJson(data, 0);
  } catch (const TooDeep&) {
    throw sys::PlatformError(sys::PlatformError::Kind::Store, "store data is nested too deeply");
  }
  // Invalid UTF-8 in a text is replaced rather than failing the whole save.
  return file.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::optional<Value> StoreFormat::decode(std::string_view text) {
  if (nestsTooDeep(text)) return std::nullopt;
  // The final false turns off exceptions, so malformed text comes back as a discarded value.
  Json file = Json::parse(text.begin(), text.end(), nullptr, false);
  if (file.is_discarded() || !file.is_object()) return std::nullopt;
  auto format = file.find("format");
  // The integer test comes first, so a format of "1" or 1.0 is refused without a conversion.
  if (format == file.end() || !format->is_number_integer() || format->get<int>() != kVersion) return std::nullopt;
  auto data = file.find("data");
  if (data == file.end()) return std::nullopt;
  Value out;
  if (!fromJson(*data, out, 0)) return std::nullopt;
  return out;
}

}  // namespace platform::store
