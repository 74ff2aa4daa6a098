#pragma once
// The record schema table read from its text form (schema/records.schema): the
// hash, every record type with its fields, and the file roots. Parsing checks
// the table (typecodes, parents, kinds, computed layout against the written
// offsets and sizes, identifiers, member-cursor cycles) and fails with the
// line and the type and field at fault. Owns everything it read.

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace zrfgen {

// What a field, a list element or a root holds.
struct Kind {
  enum class Base { Boolean, Integer, Float, String, Dynamic, List, Inline, Record };
  Base base = Base::Integer;
  // Inline, Record: the record type. Dynamic: the allowed record types, or
  // empty with valueSet for dynamic<value>.
  std::string record;
  std::vector<std::string> allowed;
  bool valueSet = false;
  // List: the element kind (never List or Inline).
  std::vector<Kind> element;

  std::string text() const;
};

struct Field {
  std::string name;
  Kind kind;
  int32_t offset = 0;  // as written in the table
  bool unread = false;
  int line = 0;
};

struct RecordType {
  int32_t typecode = 0;
  std::string name;
  std::string area;  // "" for the top of the record package, else dotted ("game.autotile")
  std::string parent;
  int32_t size = 0;  // as written
  std::vector<Field> fields;
  int line = 0;
};

struct Root {
  std::string file;  // may hold one '*'
  Kind kind;
  int line = 0;
};

class SchemaError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class SchemaTable {
 public:
  // Parses and checks the table; throws SchemaError naming "<path>:<line>".
  static SchemaTable parse(const std::string& text, const std::string& path);

  uint32_t hash() const { return hash_; }
  const std::vector<RecordType>& types() const { return types_; }
  const std::vector<Root>& roots() const { return roots_; }
  const RecordType* find(const std::string& name) const;
  // FNV-1a over the canonical text: every meaningful line with its tokens
  // joined by one blank, comments and blank lines left out.
  uint64_t fingerprint() const { return fingerprint_; }

  static std::string upperSnake(const std::string& name);
  static std::string capitalized(const std::string& name);

 private:
  void check(const std::string& path) const;
  int32_t fieldSize(const Kind& k) const;

  uint32_t hash_ = 0;
  bool hasHash_ = false;
  std::vector<RecordType> types_;
  std::vector<Root> roots_;
  uint64_t fingerprint_ = 0;
};

}  // namespace zrfgen
