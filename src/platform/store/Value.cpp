/*
 * Implements the owning data tree and its insertion-ordered map. A Value holds one alternative of
 * a variant, and kind() is that variant's index, so the Kind enumerators and the variant's types
 * must stay in the same order. Lists, maps and objects sit behind a Box, which copies deeply. Map
 * keeps its entries in a vector, which gives the order, and a hash index from key to position,
 * which gives the lookup; each change to one has to be matched in the other.
 */
#include "platform/store/Value.h"

#include <cmath>

#include "platform/sys/PlatformError.h"

namespace platform::store {

namespace {
// Marked noreturn so that the accessors below can end with this call and need no return value.
[[noreturn]] void wrongKind(const char* wanted) {
  throw sys::PlatformError(sys::PlatformError::Kind::Argument, std::string("store value is not a ") + wanted);
}
}  // namespace

// These are defined here because Map and Object are still incomplete inside the Value class, and
// Box needs the full type to allocate one.
Value::Value(List list) : v_(Box<List>(std::move(list))) {}
Value::Value(Map map) : v_(Box<Map>(std::move(map))) {}
Value::Value(Object object) : v_(Box<Object>(std::move(object))) {}
Value::Value(const Value& other) = default;
// A moved-from Box holds a null pointer while the variant still reports its kind. Resetting the
// source to null keeps asList and its siblings from dereferencing that pointer.
Value::Value(Value&& other) noexcept : v_(std::move(other.v_)) { other.v_ = std::monostate{}; }
Value& Value::operator=(const Value& other) {
  if (this != &other) {
    // Copy first: other may live inside this value's own subtree.
    Value copy(other);
    v_ = std::move(copy.v_);
  }
  return *this;
}
Value& Value::operator=(Value&& other) noexcept {
  if (this != &other) {
    // Detach first: other may live inside this value's own subtree.
    auto moved = std::move(other.v_);
    other.v_ = std::monostate{};
    v_ = std::move(moved);
  }
  return *this;
}
Value::~Value() = default;

Value Value::map() { return Value(Map{}); }
Value Value::object(std::string className) { return Value(Object{std::move(className), {}}); }

bool Value::asBool() const {
  if (auto* b = std::get_if<bool>(&v_)) return *b;
  wrongKind("bool");
}
int64_t Value::asInt() const {
  if (auto* i = std::get_if<int64_t>(&v_)) return *i;
  wrongKind("int");
}
double Value::asFloat() const {
  if (auto* f = std::get_if<double>(&v_)) return *f;
  wrongKind("float");
}
const std::string& Value::asString() const {
  if (auto* s = std::get_if<std::string>(&v_)) return *s;
  wrongKind("string");
}
Value::List& Value::asList() {
  if (auto* l = std::get_if<Box<List>>(&v_)) return l->get();
  wrongKind("list");
}
const Value::List& Value::asList() const {
  if (auto* l = std::get_if<Box<List>>(&v_)) return l->get();
  wrongKind("list");
}
Value::Map& Value::asMap() {
  if (auto* m = std::get_if<Box<Map>>(&v_)) return m->get();
  wrongKind("map");
}
const Value::Map& Value::asMap() const {
  if (auto* m = std::get_if<Box<Map>>(&v_)) return m->get();
  wrongKind("map");
}
Value::Object& Value::asObject() {
  if (auto* o = std::get_if<Box<Object>>(&v_)) return o->get();
  wrongKind("object");
}
const Value::Object& Value::asObject() const {
  if (auto* o = std::get_if<Box<Object>>(&v_)) return o->get();
  wrongKind("object");
}

bool Value::operator==(const Value& other) const {
  if (kind() != other.kind()) return false;
  switch (kind()) {
    case Kind::Null: return true;
    case Kind::Bool: return asBool() == other.asBool();
    case Kind::Int: return asInt() == other.asInt();
    case Kind::Float: {
      double a = asFloat(), b = other.asFloat();
      return a == b || (std::isnan(a) && std::isnan(b));
    }
    case Kind::String: return asString() == other.asString();
    case Kind::List: return asList() == other.asList();
    // Maps compare entry by entry in order, so the same pairs inserted in a different order are
    // unequal.
    case Kind::Map: return asMap() == other.asMap();
    case Kind::Object: return asObject() == other.asObject();
  }
  return false;
}

// --- Map ---

Value::Map::Map(std::initializer_list<Entry> entries) {
  // Going through set means a repeated key keeps its first place and takes its last value.
  for (const auto& e : entries) set(e.first, e.second);
}

Value::Map& Value::Map::operator=(const Map& o) {
  if (this != &o) {
    std::vector<Entry> copy(o.entries_);
    entries_ = std::move(copy);
    reindex();
  }
  return *this;
}

// The pointer refers into the entries vector, so inserting a new key or erasing one can invalidate
// it.
Value* Value::Map::find(std::string_view key) {
  auto it = index_.find(key);
  return it == index_.end() ? nullptr : &entries_[it->second].second;
}
const Value* Value::Map::find(std::string_view key) const {
  auto it = index_.find(key);
  return it == index_.end() ? nullptr : &entries_[it->second].second;
}

Value& Value::Map::operator[](std::string_view key) {
  if (Value* v = find(key)) return *v;
  return set(key, Value());
}

Value& Value::Map::set(std::string_view key, Value value) {
  if (Value* v = find(key)) {
    *v = std::move(value);
    return *v;
  }
  // The size before the append is the position the new entry is about to get.
  index_.emplace(std::string(key), entries_.size());
  entries_.emplace_back(std::string(key), std::move(value));
  return entries_.back().second;
}

bool Value::Map::erase(std::string_view key) {
  auto it = index_.find(key);
  if (it == index_.end()) return false;
  size_t at = it->second;
  index_.erase(it);
  entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(at));
  // Entries behind the gap have moved down by one. Erasing b from a=0, b=1, c=2 leaves a at 0 and
  // turns c into 1. Each erase therefore walks the whole index.
  for (auto& [k, i] : index_)
    if (i > at) --i;
  return true;
}

void Value::Map::clear() noexcept {
  entries_.clear();
  index_.clear();
}

// Rebuilds the index from the entries after a copy, when only the vector was taken over.
void Value::Map::reindex() {
  index_.clear();
  for (size_t i = 0; i < entries_.size(); ++i) index_.emplace(entries_[i].first, i);
}

}  // namespace platform::store
