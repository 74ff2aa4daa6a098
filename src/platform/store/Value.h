#pragma once
// The data tree of the local named store: null, bool, 64-bit int, float
// (double), string, list, map (string keys in insertion order) and object (a
// class name with an ordered field map). A Value owns its whole subtree and
// copies deeply; the store knows nothing of engine classes.
//
//   store::Value v = store::Value::map();
//   v.asMap().set("lives", 3);                 // Int, never confused with 3.0
//   v.asMap().set("ratio", 0.5);
//   v.asMap().set("names", store::Value::List{"a", "b"});

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

#include "core/OrderedMap.h"

namespace platform::store {

namespace detail {
// A deep-copying owner: the nested containers live behind a pointer so that
// a store value stays small and can contain itself.
template <class T>
class Box {
 public:
  explicit Box(T value) : p_(std::make_unique<T>(std::move(value))) {}
  Box(const Box& o) : p_(std::make_unique<T>(*o.p_)) {}
  Box(Box&&) noexcept = default;
  Box& operator=(const Box& o) {
    p_ = std::make_unique<T>(*o.p_);
    return *this;
  }
  Box& operator=(Box&&) noexcept = default;
  T& get() const noexcept { return *p_; }

 private:
  std::unique_ptr<T> p_;
};

}  // namespace detail

class Value {
 public:
  enum class Kind : uint8_t { Null, Bool, Int, Float, String, List, Map, Object };

  using List = std::vector<Value>;
  class Map;
  struct Object;

  Value() noexcept = default;
  Value(std::nullptr_t) noexcept {}
  template <class B, std::enable_if_t<std::is_same_v<B, bool>, int> = 0>
  Value(B b) noexcept : v_(b) {}
  template <class I, std::enable_if_t<std::is_integral_v<I> && !std::is_same_v<I, bool>, int> = 0>
  Value(I i) noexcept : v_(static_cast<int64_t>(i)) {}
  Value(double f) noexcept : v_(f) {}
  Value(std::string s) noexcept : v_(std::move(s)) {}
  Value(std::string_view s) : v_(std::string(s)) {}
  Value(const char* s) : v_(std::string(s)) {}
  Value(List list);
  Value(Map map);
  Value(Object object);

  Value(const Value& other);
  Value(Value&& other) noexcept;
  Value& operator=(const Value& other);
  Value& operator=(Value&& other) noexcept;
  ~Value();

  static Value list() { return Value(List{}); }
  static Value map();
  static Value object(std::string className);

  Kind kind() const noexcept { return static_cast<Kind>(v_.index()); }
  bool isNull() const noexcept { return kind() == Kind::Null; }
  bool isBool() const noexcept { return kind() == Kind::Bool; }
  bool isInt() const noexcept { return kind() == Kind::Int; }
  bool isFloat() const noexcept { return kind() == Kind::Float; }
  bool isString() const noexcept { return kind() == Kind::String; }
  bool isList() const noexcept { return kind() == Kind::List; }
  bool isMap() const noexcept { return kind() == Kind::Map; }
  bool isObject() const noexcept { return kind() == Kind::Object; }

  // Typed access. Asking for another kind than the value holds is a
  // programming error: PlatformError of kind Argument.
  bool asBool() const;
  int64_t asInt() const;
  double asFloat() const;
  const std::string& asString() const;
  List& asList();
  const List& asList() const;
  Map& asMap();
  const Map& asMap() const;
  Object& asObject();
  const Object& asObject() const;

  // Structural equality; an Int never equals a Float (3 != 3.0), NaN equals NaN
  // so that a round trip of a tree compares equal.
  bool operator==(const Value& other) const;

 private:
  template <class T>
  using Box = detail::Box<T>;

  std::variant<std::monostate, bool, int64_t, double, std::string, Box<List>, Box<Map>, Box<Object>> v_;
};

// String keys in insertion order. Setting an existing key keeps its place;
// erasing and setting again puts it at the end.
class Value::Map {
 public:
  using Entry = std::pair<std::string, Value>;

  Map() = default;
  Map(std::initializer_list<Entry> entries);
  Map(const Map& o) : entries_(o.entries_) { reindex(); }
  Map(Map&&) noexcept = default;
  Map& operator=(const Map& o);
  Map& operator=(Map&&) noexcept = default;

  size_t size() const noexcept { return entries_.size(); }
  bool empty() const noexcept { return entries_.empty(); }
  bool contains(std::string_view key) const { return index_.find(key) != index_.end(); }
  Value* find(std::string_view key);
  const Value* find(std::string_view key) const;
  // The value under key, inserted as null when absent.
  Value& operator[](std::string_view key);
  Value& set(std::string_view key, Value value);
  bool erase(std::string_view key);
  void clear() noexcept;

  auto begin() noexcept { return entries_.begin(); }
  auto end() noexcept { return entries_.end(); }
  auto begin() const noexcept { return entries_.begin(); }
  auto end() const noexcept { return entries_.end(); }

  bool operator==(const Map& o) const { return entries_ == o.entries_; }

 private:
  void reindex();

  std::vector<Entry> entries_;
  std::unordered_map<std::string, size_t, core::StringHash, std::equal_to<>> index_;
};

// An instance that the engine's deep copy turned into fields.
struct Value::Object {
  std::string className;
  Map fields;
  bool operator==(const Object& o) const { return className == o.className && fields == o.fields; }
};

}  // namespace platform::store
