/*
 * Reads the schema text into a table of record types and roots, and refuses the first thing wrong
 * with a message naming path and line. Parsing goes line by line: a type line opens a record type,
 * the indented lines after it add its fields, and kind expressions are parsed recursively into
 * Kind values. References between types stay plain names until the whole text is read; check then
 * resolves them, recomputes the offsets and sizes and looks for cycles, so parse returns only a
 * table that passed.
 */
#include "SchemaTable.h"

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <sstream>

namespace zrfgen {

namespace {

const std::set<std::string> kCppKeywords = {
    "alignas", "alignof", "and", "and_eq", "asm", "auto", "bitand", "bitor", "bool", "break", "case", "catch",
    "char", "char8_t", "char16_t", "char32_t", "class", "compl", "concept", "const", "consteval", "constexpr",
    "constinit", "const_cast", "continue", "co_await", "co_return", "co_yield", "decltype", "default",
    "delete", "do", "double", "dynamic_cast", "else", "enum", "explicit", "export", "extern", "false",
    "float", "for", "friend", "goto", "if", "inline", "int", "long", "mutable", "namespace", "new",
    "noexcept", "not", "not_eq", "nullptr", "operator", "or", "or_eq", "private", "protected", "public",
    "register", "reinterpret_cast", "requires", "return", "short", "signed", "sizeof", "static",
    "static_assert", "static_cast", "struct", "switch", "template", "this", "thread_local", "throw", "true",
    "try", "typedef", "typeid", "typename", "union", "unsigned", "using", "virtual", "void", "volatile",
    "wchar_t", "while", "xor", "xor_eq",
    // Names the record classes already use for their own members.
    "data", "address", "store", "obj"};

// Accessor names that ZrfObject and core::Object already define.
const std::set<std::string> kReservedFields = {"zrf", "address", "zrfType", "class", "dynamicField"};

bool isIdentifier(const std::string& s) {
  if (s.empty() || !(std::isalpha(static_cast<unsigned char>(s[0])) || s[0] == '_')) return false;
  if (s[0] == '_') return false;  // leading underscores are the member cursors' and the compiler's
  for (char c : s)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_')) return false;
  return !kCppKeywords.count(s);
}

// Does not return, so callers may use an optional straight after the test that leads here. The
// message starts with path and line, as in "records.schema:12: ".
[[noreturn]] void fail(const std::string& path, int line, const std::string& message) {
  throw SchemaError(path + ":" + std::to_string(line) + ": " + message);
}

std::vector<std::string> tokens(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> out;
  std::string t;
  while (in >> t) out.push_back(t);
  return out;
}

// Parses a kind expression; on error returns nullopt with the reason.
std::optional<Kind> parseKind(const std::string& s, bool allowList, std::string& why) {
  // allowList is true for an outermost kind and false for a list's element, and it also decides
  // whether a bare record name counts: a field must write inline<Name>, while a list element or a
  // root may write Name.
  Kind k;
  // Strips one wrapper: for "list<dynamic<A|B>>" and the prefix "list" it drops five characters in
  // front and one at the end, leaving "dynamic<A|B>" for the recursive call. Text without that
  // wrapper gives nullopt and the next branch is tried.
  auto inner = [&](const std::string& prefix) -> std::optional<std::string> {
    if (s.rfind(prefix + "<", 0) != 0 || s.back() != '>') return std::nullopt;
    return s.substr(prefix.size() + 1, s.size() - prefix.size() - 2);
  };
  if (s == "boolean")
    k.base = Kind::Base::Boolean;
  else if (s == "integer")
    k.base = Kind::Base::Integer;
  else if (s == "float")
    k.base = Kind::Base::Float;
  else if (s == "string")
    k.base = Kind::Base::String;
  else if (auto d = inner("dynamic")) {
    k.base = Kind::Base::Dynamic;
    if (*d == "value") {
      k.valueSet = true;
    } else {
      std::string part;
      std::istringstream in(*d);
      while (std::getline(in, part, '|')) {
        if (!isIdentifier(part)) {
          why = "bad record name '" + part + "' in " + s;
          return std::nullopt;
        }
        k.allowed.push_back(part);
      }
      if (k.allowed.empty()) {
        why = "empty dynamic set in " + s;
        return std::nullopt;
      }
    }
  } else if (auto l = inner("list")) {
    if (!allowList) {
      why = "a list cannot hold lists or inline records: " + s;
      return std::nullopt;
    }
    auto e = parseKind(*l, false, why);
    if (!e) return std::nullopt;
    k.base = Kind::Base::List;
    k.element.push_back(*e);
  } else if (auto r = inner("inline")) {
    if (!allowList || !isIdentifier(*r)) {
      why = "bad inline kind " + s;
      return std::nullopt;
    }
    k.base = Kind::Base::Inline;
    k.record = *r;
  } else if (isIdentifier(s) && !allowList) {
    k.base = Kind::Base::Record;  // a list element or root record
    k.record = s;
  } else {
    why = "unknown kind '" + s + "'";
    return std::nullopt;
  }
  return k;
}

// Base 0 lets the text choose its notation: 0x10 is 16 and 010 is 8. Values up to 4294967295 are
// taken and keep their 32 bits, so 0xFFFFFFFF comes back as -1 and a caller that wants no negative
// number must test for it. Trailing text, as in 12x, is refused.
std::optional<int32_t> parseInt(const std::string& s) {
  try {
    size_t used = 0;
    long long v = std::stoll(s, &used, 0);
    if (used != s.size() || v < INT32_MIN || v > UINT32_MAX) return std::nullopt;
    return static_cast<int32_t>(static_cast<uint32_t>(v));
  } catch (...) {
    return std::nullopt;
  }
}

}  // namespace

// Writes the kind in the spelling parseKind reads, so list<dynamic<A|B>> survives the round trip.
std::string Kind::text() const {
  switch (base) {
    case Base::Boolean:
      return "boolean";
    case Base::Integer:
      return "integer";
    case Base::Float:
      return "float";
    case Base::String:
      return "string";
    case Base::Record:
      return record;
    case Base::Inline:
      return "inline<" + record + ">";
    case Base::List:
      return "list<" + element.front().text() + ">";
    case Base::Dynamic: {
      if (valueSet) return "dynamic<value>";
      std::string s = "dynamic<";
      for (size_t i = 0; i < allowed.size(); ++i) s += (i ? "|" : "") + allowed[i];
      return s + ">";
    }
  }
  return "";
}

// An underscore goes before every capital except a leading one: fieldName becomes FIELD_NAME, and
// a run of capitals is split letter by letter, ABCode into A_B_CODE.
std::string SchemaTable::upperSnake(const std::string& name) {
  std::string out;
  for (size_t i = 0; i < name.size(); ++i) {
    char c = name[i];
    if (i > 0 && std::isupper(static_cast<unsigned char>(c))) out += '_';
    out += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  return out;
}

std::string SchemaTable::capitalized(const std::string& name) {
  std::string out = name;
  if (!out.empty()) out[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(out[0])));
  return out;
}

const RecordType* SchemaTable::find(const std::string& name) const {
  for (const auto& t : types_)
    if (t.name == name) return &t;
  return nullptr;
}

// The bytes a field takes inside its record: a list takes 4 whatever its length, an inline record
// its whole size. An unknown record gives 0, so check tests the name before it asks for the size.
int32_t SchemaTable::fieldSize(const Kind& k) const {
  switch (k.base) {
    case Kind::Base::Boolean:
      return 1;
    case Kind::Base::Integer:
    case Kind::Base::Float:
    case Kind::Base::String:
    case Kind::Base::List:
      return 4;
    case Kind::Base::Dynamic:
      return 8;
    case Kind::Base::Inline:
    case Kind::Base::Record: {
      const RecordType* t = find(k.record);
      return t ? t->size : 0;
    }
  }
  return 0;
}

SchemaTable SchemaTable::parse(const std::string& text, const std::string& path) {
  SchemaTable table;
  std::istringstream in(text);
  std::string raw, canonical;
  int lineNo = 0;
  RecordType* current = nullptr;
  while (std::getline(in, raw)) {
    ++lineNo;
    // A '#' starts a comment anywhere in the line, even in the middle of a word.
    std::string line = raw.substr(0, raw.find('#'));
    auto tok = tokens(line);
    if (tok.empty()) continue;
    // The fingerprint is taken over the words alone, so comments, blank lines and spacing can
    // change without affecting it, while the order of the lines counts.
    for (size_t i = 0; i < tok.size(); ++i) canonical += (i ? " " : "") + tok[i];
    canonical += '\n';
    // Indentation separates fields from directives, so a field may itself be called hash, type or
    // root.
    bool indented = std::isspace(static_cast<unsigned char>(line[0]));
    std::string why;
    if (!indented && tok[0] == "hash") {
      auto h = tok.size() == 2 ? parseInt(tok[1]) : std::nullopt;
      if (!h || table.hasHash_) fail(path, lineNo, "expected one line 'hash <value>'");
      table.hash_ = static_cast<uint32_t>(*h);
      table.hasHash_ = true;
    } else if (!indented && tok[0] == "type") {
      if (tok.size() != 9 || tok[3] != "area" || tok[5] != "parent" || tok[7] != "size")
        fail(path, lineNo, "expected 'type <code> <Name> area <area|-> parent <Name|-> size <bytes>'");
      RecordType t;
      auto code = parseInt(tok[1]);
      auto size = parseInt(tok[8]);
      if (!code || !size || *size < 0) fail(path, lineNo, "bad typecode or size");
      t.typecode = *code;
      t.name = tok[2];
      t.area = tok[4] == "-" ? "" : tok[4];
      t.parent = tok[6] == "-" ? "" : tok[6];
      t.size = *size;
      t.line = lineNo;
      if (!isIdentifier(t.name))
        fail(path, lineNo, "type name '" + t.name + "' is not a usable C++ identifier");
      std::istringstream areaParts(t.area);
      std::string part;
      while (std::getline(areaParts, part, '.'))
        if (!isIdentifier(part))
          fail(path, lineNo, t.name + ": area '" + t.area + "' is not a dotted identifier");
      table.types_.push_back(std::move(t));
      // push_back may move the types already stored, so the pointer is taken anew after each one.
      current = &table.types_.back();
    } else if (!indented && tok[0] == "root") {
      if (tok.size() != 3) fail(path, lineNo, "expected 'root <file> <kind>'");
      // The first try takes the kinds a field may have, the second a bare record name. An inline
      // kind parses as well and is turned down below.
      auto k = parseKind(tok[2], true, why);
      if (!k) k = parseKind(tok[2], false, why);
      if (!k || k->base == Kind::Base::Inline)
        fail(path, lineNo, "root " + tok[1] + ": " + (why.empty() ? "bad kind" : why));
      table.roots_.push_back(Root{tok[1], *k, lineNo});
      // Without a current type, an indented line after a root ends as an unexpected line instead
      // of joining the type before it.
      current = nullptr;
    } else if (indented && current) {
      if (tok.size() < 3 || tok.size() > 4 || (tok.size() == 4 && tok[3] != "unread"))
        fail(path, lineNo, current->name + ": expected '<field> <kind> <offset> [unread]'");
      Field f;
      f.name = tok[0];
      f.line = lineNo;
      if (!isIdentifier(f.name) || kReservedFields.count(f.name))
        fail(path, lineNo, current->name + "." + f.name + ": field name is not a usable C++ identifier");
      auto k = parseKind(tok[1], true, why);
      if (!k) fail(path, lineNo, current->name + "." + f.name + ": " + why);
      f.kind = *k;
      auto off = parseInt(tok[2]);
      if (!off) fail(path, lineNo, current->name + "." + f.name + ": bad offset '" + tok[2] + "'");
      f.offset = *off;
      f.unread = tok.size() == 4;
      current->fields.push_back(std::move(f));
    } else {
      fail(path, lineNo, "unexpected line");
    }
  }
  if (!table.hasHash_) fail(path, lineNo, "missing 'hash' line");
  uint64_t h = 1469598103934665603ull;
  for (char c : canonical) {
    h ^= static_cast<unsigned char>(c);
    h *= 1099511628211ull;
  }
  table.fingerprint_ = h;
  // Runs once all types are known, because dynamic sets and list elements may name types declared
  // further down.
  table.check(path);
  return table;
}

// Takes the types in order and enters each in index only after it has passed, so index means
// declared earlier and verified, while find sees all types. The parts build on each other: the
// cycle search dereferences find without a test because the names it follows were checked here
// first.
void SchemaTable::check(const std::string& path) const {
  std::map<std::string, size_t> index;
  for (size_t i = 0; i < types_.size(); ++i) {
    const RecordType& t = types_[i];
    int32_t expected = 9 + static_cast<int32_t>(i);
    if (t.typecode != expected)
      fail(path, t.line,
           t.name + ": typecode " + std::to_string(t.typecode) + ", expected " + std::to_string(expected) +
               " (typecodes run on from 9 without gaps)");
    if (index.count(t.name)) fail(path, t.line, t.name + ": declared twice");
    if (!t.parent.empty() && !index.count(t.parent))
      fail(path, t.line, t.name + ": parent " + t.parent + " is not declared before it");
    // Field names must be unique along the parent chain: the data sources name
    // fields without their type.
    std::set<std::string> names;
    // The climb ends because a parent must be declared before its child.
    for (const RecordType* p = t.parent.empty() ? nullptr : find(t.parent); p;
         p = p->parent.empty() ? nullptr : find(p->parent))
      for (const auto& f : p->fields) names.insert(f.name);
    // Fields are packed without alignment, after the parent's bytes: with a parent of 4 bytes, a
    // boolean is at 4, a dynamic after it at 5, and the type's size is 13.
    int32_t offset = t.parent.empty() ? 0 : types_[index[t.parent]].size;
    for (const Field& f : t.fields) {
      std::string where = t.name + "." + f.name;
      if (!names.insert(f.name).second) fail(path, f.line, where + ": a field of this name exists already");
      // With earlier set, for inline records, the type must have passed already, since its size
      // moves the offsets that follow; this also keeps a type from holding itself inline. Other
      // references take a fixed number of bytes and may point ahead.
      auto known = [&](const std::string& rec, bool earlier) {
        if (earlier ? !index.count(rec) : !find(rec))
          fail(
              path, f.line,
              where + ": record type " + rec + (earlier ? " is not declared before it" : " is not declared"));
      };
      const Kind& k = f.kind;
      if (k.base == Kind::Base::Inline) known(k.record, true);
      for (const auto& a : k.allowed) known(a, false);
      if (k.base == Kind::Base::List) {
        const Kind& e = k.element.front();
        if (e.base == Kind::Base::Record) known(e.record, false);
        for (const auto& a : e.allowed) known(a, false);
      }
      if (f.offset != offset)
        fail(path, f.line,
             where + ": offset " + std::to_string(f.offset) + " in the table, " + std::to_string(offset) +
                 " computed");
      offset += fieldSize(k);
    }
    // A type without fields of its own must therefore have exactly its parent's size, or 0 without
    // a parent.
    if (offset != t.size)
      fail(path, t.line,
           t.name + ": size " + std::to_string(t.size) + " in the table, " + std::to_string(offset) +
               " computed");
    index[t.name] = i;
  }
  for (const Root& r : roots_) {
    const Kind& k = r.kind;
    std::vector<std::string> refs = k.allowed;
    if (k.base == Kind::Base::Record) refs.push_back(k.record);
    if (k.base == Kind::Base::List) {
      const Kind& e = k.element.front();
      if (e.base == Kind::Base::Record) refs.push_back(e.record);
      refs.insert(refs.end(), e.allowed.begin(), e.allowed.end());
    }
    for (const auto& ref : refs)
      if (!find(ref)) fail(path, r.line, "root " + r.file + ": record type " + ref + " is not declared");
  }
  // Constructing a record object constructs the member cursors of its own and
  // its parents' list and inline fields, each with an element object: a cycle
  // there would never end.
  std::map<std::string, int> state;  // 1 visiting, 2 done
  // Searches depth first along parents, inline records and record lists; dynamic sets are not
  // followed. Parents and inline records must be declared earlier, so a cycle needs at least one
  // list: a type A with a list<A> field fails with "A -> A".
  std::function<void(const RecordType&, std::vector<std::string>&)> visit =
      [&](const RecordType& t, std::vector<std::string>& chain) {
        int& s = state[t.name];
        if (s == 2) return;
        chain.push_back(t.name);
        // A type still being visited means the path has come back to it. The chain holds the whole
        // path from the starting type, so its first names may lie outside the cycle.
        if (s == 1) {
          std::string text;
          for (size_t i = 0; i < chain.size(); ++i) text += (i ? " -> " : "") + chain[i];
          fail(path, t.line, "member cursors form a cycle: " + text);
        }
        s = 1;
        std::vector<std::string> next;
        if (!t.parent.empty()) next.push_back(t.parent);
        for (const Field& f : t.fields) {
          if (f.kind.base == Kind::Base::Inline) next.push_back(f.kind.record);
          if (f.kind.base == Kind::Base::List && f.kind.element.front().base == Kind::Base::Record)
            next.push_back(f.kind.element.front().record);
        }
        for (const auto& n : next) visit(*find(n), chain);
        chain.pop_back();
        state[t.name] = 2;
      };
  // Starts from each type in turn, as no single one need reach the others; those already done
  // return at once.
  for (const auto& t : types_) {
    std::vector<std::string> chain;
    visit(t, chain);
  }
}

}  // namespace zrfgen
