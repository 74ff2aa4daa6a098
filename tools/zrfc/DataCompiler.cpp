/*
 * Compiles a JSON source into the bytes of a binary ZRF data file. The schema says which fields a
 * record has and what they hold, while the typedefs give sizes and offsets, so both have to agree
 * on names. compile picks the file name and root value, compileRoot sets up the writer, and
 * writeSlot then recurses through records, lists and dynamic values. Most problems are recorded as
 * faults and the walk goes on, so one run can report many of them; compileRoot gives no bytes once
 * a fault was added.
 */
#include "DataCompiler.h"

#include <cfloat>
#include <cmath>
#include <set>

#include "DataRules.h"
#include "JsonStructure.h"
#include "core/Dynamic.h"
#include "io/zrf/Typedefs.h"
#include "zrf/ZrfError.h"
#include "zrf/core/ComposedType.h"
#include "zrf/core/ZrfTypes.h"
#include "zrf/io/ZrfDynamicHelper.h"
#include "zrf/io/ZrfListBase.h"
#include "zrfwriter/ZrfWriter.h"

namespace zrfc {

using nlohmann::json;
using zrf::core::ZrfTypes;
using Kind = DataCompiler::RecordSchema::Kind;

// What one compileRoot call shares with the recursive write methods. It holds references to the
// caller's objects, so it must not outlive that call.
struct DataCompiler::Run {
  const std::string& source;
  zrf::io::ZrfWriter& writer;
  Diagnostics& d;
  int depth = 0;  // slots being written, from the root down
  void fault(const std::string& path, const std::string& where, const std::string& problem) {
    d.fault(source, path, where, problem);
  }
};

namespace {

// Puts a JSON value into a message: containers by kind only, the rest as JSON text. Text over 40
// bytes is cut to 37 plus three dots, so it ends up at 40.
std::string describe(const json& j) {
  if (j.is_object()) return "an object";
  if (j.is_array()) return "an array";
  std::string s = j.dump();
  return s.size() > 40 ? s.substr(0, 37) + "..." : s;
}

// Gives an integer that fits in 32 bits, or none. 5.0 gives none too, because the JSON library
// keeps it as a floating-point number.
std::optional<int32_t> int32Of(const json& j) {
  if (!j.is_number_integer()) return std::nullopt;
  // Unsigned values are tested in their own type: 18446744073709551615 read as a signed 64-bit
  // integer would turn into -1 and pass the range check below.
  if (j.is_number_unsigned()) {
    uint64_t v = j.get<uint64_t>();
    if (v > static_cast<uint64_t>(INT32_MAX)) return std::nullopt;
    return static_cast<int32_t>(v);
  }
  int64_t v = j.get<int64_t>();
  if (v < INT32_MIN || v > INT32_MAX) return std::nullopt;
  return static_cast<int32_t>(v);
}

// A JSON number as a single-precision value; none outside its range.
std::optional<double> floatOf(const json& j) {
  if (!j.is_number()) return std::nullopt;
  double v = j.get<double>();
  // 1e39 is a valid double but is refused here. The result stays a double and is not rounded to
  // single precision yet.
  if (!std::isfinite(v) || std::fabs(v) > FLT_MAX) return std::nullopt;
  return v;
}

// Looks for the key only, so a malformed value counts as well and gets the message of
// namedFloatFault instead of one about an unexpected object.
bool isNamedFloat(const json& j) {
  return j.is_object() && j.contains("$float");
}

// {"$float": "Infinity" | "-Infinity" | "NaN" | "0x<8 hex digits>"}: a
// single-precision value by name or by its bits, for what no JSON number
// says; none when malformed.
std::optional<uint32_t> namedFloatBits(const json& j) {
  // No other member may stand beside "$float". The key test comes first because indexing a const
  // object needs the key to exist.
  if (!isNamedFloat(j) || j.size() != 1 || !j["$float"].is_string()) return std::nullopt;
  const std::string name = j["$float"].get<std::string>();
  if (name == "Infinity") return 0x7F800000u;
  if (name == "-Infinity") return 0xFF800000u;
  if (name == "NaN") return 0x7FC00000u;
  // With the length fixed at 10 and only hex digits after "0x", stoul can neither throw nor pass
  // 32 bits. "0x3F800000" gives the bits of 1.0.
  if (name.size() == 10 && name.compare(0, 2, "0x") == 0 &&
      name.find_first_not_of("0123456789abcdefABCDEF", 2) == std::string::npos)
    return static_cast<uint32_t>(std::stoul(name.substr(2), nullptr, 16));
  return std::nullopt;
}


// How the sibling "type" of an attribute value fixes the value's kind.
enum class AttributeKind { Integer, Float, Boolean, String, Actor, List, Map };
// Several type names share one kind, since only the stored form matters here. An unknown name
// gives none, which writeRecord reports.
std::optional<AttributeKind> attributeKind(const std::string& type) {
  static const std::unordered_map<std::string, AttributeKind> kinds = {
      {"int", AttributeKind::Integer},
      {"color", AttributeKind::Integer},
      {"sound", AttributeKind::Integer},
      {"actortype", AttributeKind::Integer},
      {"font", AttributeKind::Integer},
      {"scene", AttributeKind::Integer},
      {"actorgroup", AttributeKind::Integer},
      {"region", AttributeKind::Integer},
      {"joint", AttributeKind::Integer},
      {"float", AttributeKind::Float},
      {"number", AttributeKind::Float},
      {"bool", AttributeKind::Boolean},
      {"boolean", AttributeKind::Boolean},
      {"text", AttributeKind::String},
      {"control", AttributeKind::String},
      {"effect", AttributeKind::String},
      {"animation", AttributeKind::String},
      {"game-attribute", AttributeKind::String},
      {"actor", AttributeKind::Actor},
      {"list", AttributeKind::List},
      {"map", AttributeKind::Map}};
  auto it = kinds.find(type);
  if (it == kinds.end()) return std::nullopt;
  return it->second;
}

// Checks the tag alone; whether "items" is there and is an array is left to writeValue.
bool isTypedList(const json& j, const char* element) {
  return j.is_object() && j.contains("$list") && j["$list"] == element;
}

// The fault of a {"$float": ...} value that namedFloatBits refuses.
std::string namedFloatFault(const json& j) {
  // The caller must have seen "$float" in the object. {"$float": "inf"} is reported as got "inf",
  // while an object with further members is reported as an object.
  return R"(expected {"$float": "Infinity"}, "-Infinity", "NaN" or "0x<8 hex digits>", got )" +
         describe(j.size() == 1 ? j["$float"] : j);
}

}  // namespace

DataCompiler::DataCompiler() : DataCompiler(RecordSchema::get(), com::tessary::io::zrf::Typedefs::get()) {}

// Indexes the composed typedefs by name and skips the other types, for which the cast gives null.
// anyValue_ describes the elements of a plain JSON array inside a dynamic value: each may again be
// any value.
DataCompiler::DataCompiler(const RecordSchema& schema, const zrf::core::ZrfTypedefSet& typedefs)
    : schema_(schema), typedefs_(typedefs), anyValue_{Kind::Dynamic, "", {}, true, {}} {
  for (const zrf::core::ZrfType* t : typedefs.getTypes())
    if (auto* c = dynamic_cast<const zrf::core::ComposedType*>(t)) types_[c->getName()] = c;
}

// Null for an unknown name. The record writers use the result unchecked, so each record that the
// schema names needs a composed type of the same name.
const zrf::core::ComposedType* DataCompiler::composed(const std::string& name) const {
  auto it = types_.find(name);
  return it == types_.end() ? nullptr : it->second;
}

// Searches the type itself before its parents, so a field of its own hides an inherited one with
// the same name.
const zrf::core::ZrfField* DataCompiler::field(const zrf::core::ComposedType& type,
                                               const std::string& name) const {
  for (const zrf::core::ComposedType* t = &type; t; t = t->getParent())
    for (const zrf::core::ZrfField* f : t->getFields())
      if (f->getName() == name) return f;
  return nullptr;
}

// Finds which type in the parent chain declares a field, so that a fault on an inherited field
// names the parent. Fields are compared by address, so f has to be the schema's own object; a copy
// would match nothing and give back the starting type.
const DataCompiler::RecordSchema::Type* DataCompiler::declaringType(const RecordSchema::Type& type,
                                                                    const RecordSchema::Field& f) const {
  for (const RecordSchema::Type* t = &type; t; t = t->parent.empty() ? nullptr : schema_.findType(t->parent))
    for (const auto& own : t->fields)
      if (&own == &f) return t;
  return &type;
}

void DataCompiler::compile(const Source& source, Outputs& outputs, Diagnostics& diagnostics) {
  const json& j = source.json;
  auto file = j.find("zrf");
  if (file == j.end() || !file->is_string()) {
    diagnostics.fault(source.path, "zrf", "",
                      file == j.end() ? "missing: name the data file, as \"zrf\": \"game.zrf\""
                                      : "expected a file name, got " + describe(*file));
    return;
  }
  std::string name = file->get<std::string>();
  auto root = j.find("root");
  if (root == j.end()) {
    diagnostics.fault(source.path, "root", "", "missing: the root value of " + name);
    return;
  }
  // Without bytes the reason has already been recorded, so only a clash of output names is
  // reported here.
  auto bytes = compileRoot(source.path, name, *root, diagnostics);
  if (bytes && !outputs.add("assets/data/" + name, std::move(*bytes)))
    diagnostics.fault(source.path, "zrf", "", name + " is written by another source too");
}

std::optional<std::vector<uint8_t>> DataCompiler::compileRoot(const std::string& sourcePath,
                                                              const std::string& fileName, const json& root,
                                                              Diagnostics& diagnostics) {
  const RecordSchema::Root* rootKind = schema_.rootFor(fileName);
  // A name with a slash would land in a folder below assets/data, so it is refused even if the
  // schema matches it.
  bool nameOk = rootKind && fileName.find('/') == std::string::npos;
  if (nameOk && rootKind->file.find('*') != std::string::npos) {
    // Cuts out what the star stands for. With the pattern "part-*.zrf" (10 characters, star at 5)
    // and the name "part-12.zrf" (11), the length is 11 - 9 = 2 and the result "12". It has to
    // consist of one or more digits.
    std::string middle = fileName.substr(rootKind->file.find('*'), fileName.size() - (rootKind->file.size() - 1));
    nameOk = !middle.empty() && middle.find_first_not_of("0123456789") == std::string::npos;
  }
  if (!nameOk) {
    std::string known;
    for (const auto& r : schema_.roots()) known += (known.empty() ? "" : ", ") + r.file;
    diagnostics.fault(sourcePath, "zrf", "", "unknown data file \"" + fileName + "\" (known: " + known + ")");
    return std::nullopt;
  }
  // The diagnostics may already hold faults of other sources, so only growth beyond this count
  // makes the present compile fail.
  size_t before = diagnostics.lines().size();
  auto writer = ::core::make<zrf::io::ZrfWriter>(typedefs_);
  Run run{sourcePath, *writer, diagnostics};
  ::core::Dynamic rootValue;
  try {
    const RecordSchema::Value& v = rootKind->value;
    if (v.kind == Kind::Record) {
      const RecordSchema::Type* type = schema_.findType(v.record);
      const zrf::core::ComposedType* c = composed(v.record);
      // The record's space is allocated before its fields are written, and the cursor placed on
      // the same address then hands it to finish as the root.
      int32_t at = writer->allocate(c->getSize());
      writeRecord(run, root, *type, at, "root", "", false);
      auto cursor = c->createInstance(*writer);
      cursor->setAddress(at);
      rootValue = cursor;
    } else if (v.kind == Kind::List) {
      if (!root.is_array()) {
        run.fault("root", "", "expected an array, got " + describe(root));
      } else {
        auto list = ::core::make<zrf::io::ZrfListBase>(*writer, nullptr);
        list->setAddress(writeList(run, root, v.element.front(), "root", ""));
        rootValue = list;
      }
    } else {
      int32_t slot = writer->allocate(8);
      writeSlot(run, root, v, slot, "root", "", nullptr);
    }
    // Slots with faults were left unwritten, so the data is dropped before finish can turn it into
    // a file.
    if (diagnostics.lines().size() != before) return std::nullopt;
    return writer->finish(rootValue);
  } catch (const zrf::ZrfError& e) {
    // The writer refuses what the checks above should have caught.
    run.fault("root", "", e.text());
    return std::nullopt;
  }
}

// Writes the fields of one record into space that the caller has reserved at "at". A value that is
// no object or has the wrong "$type" ends the record at once; unknown and missing fields are
// reported and the rest is still written.
void DataCompiler::writeRecord(Run& run, const json& j, const RecordSchema::Type& type, int64_t at,
                               const std::string& path, const std::string& where, bool needsType) {
  if (!j.is_object()) {
    run.fault(path, where, "expected a " + type.name + " record, got " + describe(j));
    return;
  }
  auto declared = j.find("$type");
  // The name has to match exactly. A derived type is refused too, because the space and the field
  // list belong to the type that the slot asks for.
  if (declared != j.end() && (!declared->is_string() || declared->get<std::string>() != type.name)) {
    run.fault(path + ".$type", where, "is " + describe(*declared) + ", expected \"" + type.name + "\"");
    return;
  }
  if (declared == j.end() && needsType) run.fault(path, where, "missing \"$type\"");
  const zrf::core::ComposedType* descriptor = composed(type.name);
  for (const auto& [key, value] : j.items())
    if (key != "$type" && !schema_.findField(type, key))
      run.fault(path + "." + key, type.name + "." + key, "unknown field");

  // A record with a "type" text beside a value slot is an attribute: the type
  // names the value's kind.
  const std::string* attributeType = nullptr;
  // attributeType points into this string, so it has to live until the field loop below is done.
  std::string attributeName;
  const RecordSchema::Field* typeField = schema_.findField(type, "type");
  bool hasValueSlot = false;
  for (const RecordSchema::Field* f : schema_.allFields(type))
    hasValueSlot = hasValueSlot || (f->value.kind == Kind::Dynamic && f->value.valueSet);
  // A "type" that is no string is passed over here, since the field loop reports it as a bad
  // string slot. After an unknown type name attributeType stays null, and the value is then
  // checked only as a general value.
  if (typeField && typeField->value.kind == Kind::String && hasValueSlot && j.contains("type") &&
      j["type"].is_string()) {
    attributeName = j["type"].get<std::string>();
    if (attributeKind(attributeName))
      attributeType = &attributeName;
    else
      run.fault(
          path + ".type", declaringType(type, *typeField)->name + ".type",
          "unknown attribute type \"" + attributeName +
              "\" (one of int, float, number, bool, boolean, color, text, control, effect, animation, "
              "game-attribute, sound, actortype, font, scene, actorgroup, actor, region, joint, list, map)");
  }

  // Goes by the schema's fields, so the order of the keys in the JSON has no influence on the
  // output.
  for (const RecordSchema::Field* f : schema_.allFields(type)) {
    std::string fieldWhere = declaringType(type, *f)->name + "." + f->name;
    std::string fieldPath = path + "." + f->name;
    auto it = j.find(f->name);
    if (it == j.end()) {
      // A list may be left out: its slot stays unwritten, just as for an empty array in writeSlot.
      if (!f->unread && f->value.kind != Kind::List) run.fault(fieldPath, fieldWhere, "missing field");
      continue;
    }
    // The schema says what the field holds and the descriptor where it lies: a record at 100 whose
    // field has address 12 is written at 112.
    const zrf::core::ZrfField* descriptorField = field(*descriptor, f->name);
    writeSlot(run, *it, f->value, at + descriptorField->getAddress(), fieldPath, fieldWhere,
              f->value.kind == Kind::Dynamic && f->value.valueSet ? attributeType : nullptr);
  }
  // Runs after the fields and even when some of them had faults, so the rules can meet missing or
  // ill-typed members. Nested records are checked before the one that holds them.
  DataRules::check(run.source, type.name, j, path, run.d);
}

// Writes one value at the given address in the form that its kind asks for. A value that does not
// fit is reported and its slot left unwritten, and the caller carries on with the next one.
void DataCompiler::writeSlot(Run& run, const json& j, const RecordSchema::Value& slot, int64_t at,
                             const std::string& path, const std::string& where,
                             const std::string* attributeType) {
  // Every recursion of the writer passes here. Source texts are refused
  // before this depth; a value built in memory may still nest deeper.
  if (run.depth >= JsonStructure::kMaxDepth)
    return run.fault(path, where,
                     "nested too deeply (more than " + std::to_string(JsonStructure::kMaxDepth) + " levels)");
  // Holds a reference to the run's counter, so the depth goes back down on each way out of the
  // switch, including a ZrfError thrown from a nested list.
  struct Nested {
    int& depth;
    explicit Nested(int& d) : depth(++d) {}
    ~Nested() { --depth; }
  } nested(run.depth);
  zrf::io::ZrfWriter& w = run.writer;
  switch (slot.kind) {
    case Kind::Boolean:
      if (!j.is_boolean()) return run.fault(path, where, "expected a boolean, got " + describe(j));
      return w.writeBool(at, j.get<bool>());
    case Kind::Integer: {
      auto v = int32Of(j);
      if (!v)
        return run.fault(path, where,
                         j.is_number_integer() ? "integer " + describe(j) + " does not fit in 32 bits"
                                               : "expected an integer, got " + describe(j));
      return w.writeInt(at, *v);
    }
    case Kind::Float: {
      if (isNamedFloat(j)) {
        auto bits = namedFloatBits(j);
        if (!bits) return run.fault(path, where, namedFloatFault(j));
        // The bits go in as an integer, so the exact pattern is kept, which a NaN might lose on
        // its way through a float conversion.
        return w.writeInt(at, static_cast<int32_t>(*bits));
      }
      auto v = floatOf(j);
      if (!v)
        return run.fault(path, where,
                         j.is_number() ? "number " + describe(j) + " is outside single precision"
                                       : "expected a number, got " + describe(j));
      return w.writeFloat(at, *v);
    }
    case Kind::String:
      if (!j.is_string()) return run.fault(path, where, "expected a string, got " + describe(j));
      return w.writeString(at, j.get<std::string>());
    // Both kinds lie directly in the surrounding data with no address in between, so the space at
    // "at" must hold the whole record. The schema fixes the type, hence "$type" may be left out.
    case Kind::Inline:
    case Kind::Record:
      return writeRecord(run, j, *schema_.findType(slot.record), at, path, where, false);
    case Kind::List:
      if (!j.is_array()) return run.fault(path, where, "expected an array, got " + describe(j));
      if (j.empty()) return;  // address 0: the empty list
      return w.writeInt(at, writeList(run, j, slot.element.front(), path, where));
    case Kind::Dynamic:
      return writeDynamic(run, j, slot, at, path, where, attributeType);
  }
}

// Reserves the whole list before writing its items, so the elements lie side by side while the
// bodies of nested lists and boxed records get space of their own. The address returned is that of
// the list, not of its first element.
int32_t DataCompiler::writeList(Run& run, const json& items, const RecordSchema::Value& element,
                                const std::string& path, const std::string& where) {
  const zrf::core::ZrfType* type = nullptr;
  switch (element.kind) {
    case Kind::Boolean:
      type = ZrfTypes::BOOLEAN;
      break;
    case Kind::Integer:
      type = ZrfTypes::INTEGER;
      break;
    case Kind::Float:
      type = ZrfTypes::FLOAT;
      break;
    case Kind::String:
      type = ZrfTypes::STRING;
      break;
    case Kind::Dynamic:
      type = ZrfTypes::DYNAMIC;
      break;
    // The remaining kinds are looked up as a record by name, so that name has to have a composed
    // type.
    default:
      type = composed(element.record);
      break;
  }
  // Keeps the element bytes within 32 bits: elements of 8 bytes allow 268435455 items. The lower
  // bound of 1 avoids a division by 0. The exception is caught in compileRoot and becomes a fault
  // on the root.
  if (items.size() > static_cast<size_t>(INT32_MAX / std::max(type->getSize(), 1)))
    throw zrf::ZrfError("list too long");
  auto list = ::core::make<zrf::io::ZrfListBase>(run.writer, type);
  int32_t address = list->allocateNew(static_cast<int32_t>(items.size()));
  for (size_t k = 0; k < items.size(); ++k) {
    // Elements start 8 bytes after the list's address. For a list at 40 with 4-byte elements, item
    // 3 lies at 40 + 8 + 12 = 60. The sum is done in 64 bits so that it cannot overflow.
    int64_t at = static_cast<int64_t>(address) + 8 + static_cast<int64_t>(k) * type->getSize();
    writeSlot(run, items[k], element, at, path + "[" + std::to_string(k) + "]", where, nullptr);
  }
  return address;
}

// Chooses between three cases: a slot that takes only certain records, an attribute value whose
// sibling type limits its form, and a slot open to any value.
void DataCompiler::writeDynamic(Run& run, const json& j, const RecordSchema::Value& slot, int64_t at,
                                const std::string& path, const std::string& where,
                                const std::string* attributeType) {
  if (!slot.valueSet) return writeRecordValue(run, j, slot.allowed, at, path, where);
  if (attributeType) {
    // Dereferenced without a check because writeRecord passes on only names that attributeKind
    // knows.
    AttributeKind kind = *attributeKind(*attributeType);
    std::string expected;
    bool ok = false;
    switch (kind) {
      case AttributeKind::Integer:
        ok = int32Of(j).has_value();
        expected = "an integer";
        break;
      case AttributeKind::Float:
        ok = floatOf(j).has_value() || namedFloatBits(j).has_value();
        expected = "a number";
        break;
      case AttributeKind::Boolean:
        ok = j.is_boolean();
        expected = "a boolean";
        break;
      case AttributeKind::String:
        ok = j.is_string();
        expected = "a string";
        break;
      case AttributeKind::Actor:
        ok = int32Of(j).has_value() || j == "thisactor";
        expected = "an actor id or \"thisactor\"";
        break;
      case AttributeKind::List:
        ok = j.is_null() || j.is_array() || isTypedList(j, "dynamic");
        expected = "an array or null";
        break;
      case AttributeKind::Map:
        ok = j.is_null() || isTypedList(j, "ZrfMapElement");
        expected = "{\"$list\": \"ZrfMapElement\", \"items\": [...]} or null";
        break;
    }
    // Only the outer form has been checked so far. {"$list": "dynamic"} without items passes here
    // and is reported by writeValue.
    if (!ok)
      return run.fault(path, where,
                       "a \"" + *attributeType + "\" value must be " + expected + ", got " + describe(j));
    // A JSON 3 in a "float" attribute is stored as the float 3.0; in the other kinds it stays an
    // integer.
    return writeValue(run, j, at, path, where, kind == AttributeKind::Float);
  }
  writeValue(run, j, at, path, where, false);
}

// Lets the JSON value's own form choose the stored type. A dynamic slot holds a typecode at "at"
// and, 4 bytes further on, the value or the address of its body, as listAt shows.
void DataCompiler::writeValue(Run& run, const json& j, int64_t at, const std::string& path,
                              const std::string& where, bool numbersAsFloat) {
  using zrf::io::ZrfDynamicHelper;
  zrf::io::ZrfWriter& w = run.writer;
  auto listAt = [&](int32_t address) {
    w.writeTypecode(at, *ZrfTypes::LIST);
    w.writeInt(at + 4, address);
  };
  if (j.is_null()) return ZrfDynamicHelper::writeDynamic(w, at, ::core::Dynamic());
  if (j.is_boolean()) return ZrfDynamicHelper::writeDynamic(w, at, ::core::Dynamic(j.get<bool>()));
  // Has to come before the general number test, which is true for integers too. So 5 is stored as
  // an integer and 5.0 as a float, unless numbersAsFloat sends both to the float branch.
  if (j.is_number_integer() && !numbersAsFloat) {
    auto v = int32Of(j);
    if (!v) return run.fault(path, where, "integer " + describe(j) + " does not fit in 32 bits");
    return ZrfDynamicHelper::writeDynamic(w, at, ::core::Dynamic(*v));
  }
  if (j.is_number()) {
    auto v = floatOf(j);
    if (!v) return run.fault(path, where, "number " + describe(j) + " is outside single precision");
    return ZrfDynamicHelper::writeDynamic(w, at, ::core::Dynamic(*v));
  }
  if (j.is_string()) return ZrfDynamicHelper::writeDynamic(w, at, ::core::Dynamic(j.get<std::string>()));
  // An empty array gets a real list of length 0 here, unlike in a plain list slot, so it stays
  // distinct from null.
  if (j.is_array()) return listAt(writeList(run, j, anyValue_, path, where));
  if (isNamedFloat(j)) {
    auto bits = namedFloatBits(j);
    if (!bits) return run.fault(path, where, namedFloatFault(j));
    w.writeTypecode(at, *ZrfTypes::FLOAT);
    return w.writeInt(at + 4, static_cast<int32_t>(*bits));
  }
  if (j.contains("$list")) {
    // Maps each tag to the description of its elements, which writeList then uses for the items.
    static const std::map<std::string, RecordSchema::Value> elements = {
        {"integer", {Kind::Integer, "", {}, false, {}}},
        {"float", {Kind::Float, "", {}, false, {}}},
        {"boolean", {Kind::Boolean, "", {}, false, {}}},
        {"string", {Kind::String, "", {}, false, {}}},
        {"dynamic", {Kind::Dynamic, "", {}, true, {}}},
        {"ZrfMapElement", {Kind::Record, "ZrfMapElement", {}, false, {}}}};
    const json& kind = j["$list"];
    auto element = kind.is_string() ? elements.find(kind.get<std::string>()) : elements.end();
    // The map element is usable only if the schema knows that record, since writing its items
    // looks the type up there.
    if (element == elements.end() ||
        (element->second.kind == Kind::Record && !schema_.findType("ZrfMapElement")))
      return run.fault(path + ".$list", where,
                       "unknown list kind " + describe(kind) +
                           " (integer, float, boolean, string, dynamic or ZrfMapElement)");
    // Extra members are reported without stopping, so faults inside the items still come out in
    // the same run.
    for (const auto& [key, value] : j.items())
      if (key != "$list" && key != "items")
        run.fault(path + "." + key, where, "unknown member of a typed list");
    auto items = j.find("items");
    if (items == j.end() || !items->is_array())
      return run.fault(path + ".items", where, "expected the list's items as an array");
    return listAt(writeList(run, *items, element->second, path + ".items", where));
  }
  // Gets a message of its own because a map written as a record is better answered with the form
  // that is accepted.
  if (j.contains("$type"))
    return run.fault(path, where,
                     "a record is not a value here; a map is {\"$list\": \"ZrfMapElement\", ...}");
  run.fault(path, where,
            "expected a value (null, boolean, number, string, array or typed list), got an object");
}

// Writes a record whose type the JSON chooses from an allowed set. The body gets its own space,
// and the slot holds the type's code and the body's address, so the slot's size does not depend on
// the record.
void DataCompiler::writeRecordValue(Run& run, const json& j, const std::vector<std::string>& allowed,
                                    int64_t at, const std::string& path, const std::string& where) {
  std::string names;
  for (size_t i = 0; i < allowed.size(); ++i)
    names += (i ? (i + 1 == allowed.size() ? " or " : ", ") : "") + allowed[i];
  auto declared = j.is_object() ? j.find("$type") : j.end();
  if (!j.is_object() || declared == j.end() || !declared->is_string())
    return run.fault(path, where, "expected a " + names + " record with its \"$type\", got " + describe(j));
  std::string name = declared->get<std::string>();
  // Checked before the lookups below, which use their results without a null test and so depend on
  // a name that the schema lists.
  if (std::find(allowed.begin(), allowed.end(), name) == allowed.end())
    return run.fault(path + ".$type", where, "\"" + name + "\" is not allowed here (expected " + names + ")");
  const zrf::core::ComposedType* type = composed(name);
  int32_t address = run.writer.allocate(type->getSize());
  writeRecord(run, j, *schema_.findType(name), address, path, where, true);
  run.writer.writeTypecode(at, *type);
  run.writer.writeInt(at + 4, address);
}

}  // namespace zrfc
