/*
 * Prints a tree of ZrfNode values either as indented text for reading or as JSON in the form of a
 * source. Both printers recurse over the node kinds; the text form names every record and list
 * with its address, while the JSON form adds type marks only in dynamic slots, where the slot does
 * not fix the kind. The caller places the start of a value and the printer indents what follows.
 * Floats share one routine that looks for the fewest digits that read back as the same float.
 */
#include "DumpPrinter.h"

#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ostream>

#include <nlohmann/json.hpp>

#include "zrf/ZrfError.h"
#include "zrf/core/ZrfType.h"
#include "zrf/core/ZrfTypes.h"
#include "zrf/core/header/ZrfHeader.h"
#include "zrf/io/ZrfReader.h"

namespace zrfdump {

using zrf::core::ZrfTypes;

std::string DumpPrinter::shortestFloat(double value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  auto target = static_cast<float>(value);
  char buffer[32];
  // Tries more digits until the text reads back as the same float; nine are always enough. 0.25
  // gives "0.2" at one digit, which differs, then "0.25" at two, which is kept.
  for (int precision = 1; precision <= 9; ++precision) {
    std::snprintf(buffer, sizeof buffer, "%.*g", precision, static_cast<double>(target));
    if (static_cast<float>(std::strtod(buffer, nullptr)) == target) break;
  }
  // Whole numbers read better without an exponent ("10", not "1e+01").
  if (std::strchr(buffer, 'e') && std::fabs(target) < 1e16f && std::trunc(target) == target)
    std::snprintf(buffer, sizeof buffer, "%.0f", static_cast<double>(target));
  return buffer;
}

namespace {

std::string quoted(const std::string& s) {
  // The replace handler puts a replacement character for invalid UTF-8, where the default would
  // throw. Other non-ASCII text is written as it is.
  return nlohmann::json(s).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string typeName(const zrf::core::ZrfType* t) {
  return t ? t->getName() : "none";
}

// Where a walk was cut short: the list or record it did not enter.
std::string cutShort(const ZrfNode& n) {
  const std::string what =
      n.list ? (n.type ? "list<" + typeName(n.type) + ">" : std::string("list")) : typeName(n.type);
  return what + " @" + std::to_string(n.address) + " (nested too deep: the dump is cut short here)";
}

// String bytes that are not UTF-8, in quotes, with every byte outside
// printable ASCII (and the quote and the backslash) as \xNN: the marker
// says which bytes are there without claiming they are text.
std::string notUtf8(const ZrfNode& n) {
  std::string shown = "\"";
  // Unsigned, so bytes from 0x80 up do not turn negative in the comparison or the hex output. The
  // bytes 41 FF are shown as "A\xFF".
  for (unsigned char c : n.text) {
    if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\') {
      shown += static_cast<char>(c);
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      shown += hex;
    }
  }
  return "string bytes not valid UTF-8, not shown: " + shown + "\"";
}

// Expects the label before the value to be written already and ends each value with a newline;
// indent matters only for the lines of fields and items.
void textNode(std::ostream& out, const ZrfNode& n, int indent) {
  std::string pad(static_cast<size_t>(indent) * 2, ' ');
  switch (n.kind) {
    case ZrfNode::Kind::Null:
      out << "null\n";
      break;
    case ZrfNode::Kind::Bool:
      out << (n.boolValue ? "true" : "false") << "\n";
      break;
    case ZrfNode::Kind::Int:
      out << n.intValue << "\n";
      break;
    case ZrfNode::Kind::Float:
      out << DumpPrinter::shortestFloat(n.floatValue) << "\n";
      break;
    case ZrfNode::Kind::String:
      out << quoted(n.text) << "\n";
      break;
    case ZrfNode::Kind::BackReference:
      out << "-> " << (n.type ? typeName(n.type) : "list") << " @" << n.address << " (shown above)\n";
      break;
    case ZrfNode::Kind::TooDeep:
      out << cutShort(n) << "\n";
      break;
    case ZrfNode::Kind::Unreadable:
      out << "<error: " << n.text << ">\n";
      break;
    case ZrfNode::Kind::NotUtf8:
      out << "<" << notUtf8(n) << ">\n";
      break;
    case ZrfNode::Kind::Record:
      out << n.type->getName() << " @" << n.address << "\n";
      for (const auto& f : n.fields) {
        out << pad << "  " << f.name << ": ";
        textNode(out, f.value, indent + 1);
      }
      break;
    case ZrfNode::Kind::List:
      out << "list<" << typeName(n.type) << "> @" << n.address << " [" << n.items.size() << "]\n";
      for (size_t i = 0; i < n.items.size(); ++i) {
        out << pad << "  [" << i << "] ";
        textNode(out, n.items[i], indent + 1);
      }
      break;
  }
}

// Dynamic: the value sits in a dynamic slot and carries its own kind.
void jsonNode(std::ostream& out, const ZrfNode& n, bool dynamic, int indent) {
  // pad aligns the closing bracket with the line the value began on, and inner is one step deeper
  // for members. No newline follows the value, because the caller may still need to add a comma.
  std::string pad(static_cast<size_t>(indent) * 2, ' ');
  std::string inner(static_cast<size_t>(indent + 1) * 2, ' ');
  switch (n.kind) {
    case ZrfNode::Kind::Null:
      out << "null";
      return;
    case ZrfNode::Kind::Bool:
      out << (n.boolValue ? "true" : "false");
      return;
    case ZrfNode::Kind::Int:
      out << n.intValue;
      return;
    case ZrfNode::Kind::Float:
      // Works from the stored bits rather than floatValue, so that a NaN keeps its exact pattern.
      out << DumpPrinter::jsonFloat(n.floatBits, dynamic);
      return;
    case ZrfNode::Kind::String:
      out << quoted(n.text);
      return;
    case ZrfNode::Kind::BackReference:
      // Text output can point back to an address, but JSON has no such reference, so a cycle ends
      // the dump with an error.
      throw zrf::ZrfError((n.type ? "The record " + typeName(n.type) : std::string("The list")) + " @" +
                          std::to_string(n.address) + " holds itself; no source can say that");
    // Marked where the value would be; zrfc refuses the mark.
    case ZrfNode::Kind::TooDeep:
      out << "{\"$error\": " << quoted(cutShort(n)) << "}";
      return;
    case ZrfNode::Kind::Unreadable:
      out << "{\"$error\": " << quoted(n.text) << "}";
      return;
    case ZrfNode::Kind::NotUtf8:
      out << "{\"$error\": " << quoted(notUtf8(n)) << "}";
      return;
    case ZrfNode::Kind::Record: {
      out << "{";
      bool first = true;
      // Elsewhere the record is written without its type name. The flag first also turns a record
      // with neither "$type" nor fields into "{}".
      if (dynamic) {
        out << "\n" << inner << "\"$type\": " << quoted(n.type->getName());
        first = false;
      }
      for (const auto& f : n.fields) {
        out << (first ? "\n" : ",\n") << inner << quoted(f.name) << ": ";
        jsonNode(out, f.value, f.slot == ZrfTypes::DYNAMIC, indent + 1);
        first = false;
      }
      out << (first ? "}" : "\n" + pad + "}");
      return;
    }
    case ZrfNode::Kind::List: {
      bool elementsDynamic = n.type == ZrfTypes::DYNAMIC;
      // Only a list with a fixed element kind in a dynamic slot needs the "$list" wrapper, since a
      // bare array would lose that kind; a list of dynamic elements stays a bare array.
      bool typed = dynamic && !elementsDynamic;
      // The wrapper pushes the items one step further in. At indent 1 a wrapped list has "$list"
      // at 4 spaces, its items at 6, the "]" at 4 and the "}" at 2.
      int itemIndent = typed ? indent + 1 : indent;
      std::string itemPad(static_cast<size_t>(itemIndent + 1) * 2, ' ');
      if (typed)
        out << "{\n" << inner << "\"$list\": " << quoted(typeName(n.type)) << ",\n" << inner << "\"items\": ";
      out << "[";
      for (size_t i = 0; i < n.items.size(); ++i) {
        out << (i ? ",\n" : "\n") << itemPad;
        jsonNode(out, n.items[i], elementsDynamic, itemIndent + 1);
      }
      out << (n.items.empty() ? "]" : "\n" + std::string(static_cast<size_t>(itemIndent) * 2, ' ') + "]");
      if (typed) out << "\n" << pad << "}";
      return;
    }
  }
}

}  // namespace

std::string DumpPrinter::jsonFloat(uint32_t bits, bool dynamic) {
  // An exponent of all ones means infinity when the fraction bits are zero and NaN otherwise.
  const bool allOnes = (bits & 0x7F800000u) == 0x7F800000u;
  if (allOnes && (bits & 0x007FFFFFu) == 0)
    return bits >> 31 ? R"({"$float": "-Infinity"})" : R"({"$float": "Infinity"})";
  if (allOnes) {
    // Only this one pattern is written by name; another NaN, such as 0xFFC00000, is given by its
    // bits so that sign and payload survive.
    if (bits == 0x7FC00000u) return R"({"$float": "NaN"})";
    char hex[40];
    std::snprintf(hex, sizeof hex, R"({"$float": "0x%08X"})", bits);
    return hex;
  }
  // "-0" would read back as the integer 0.
  if (bits == 0x80000000u) return "-0.0";
  std::string s = shortestFloat(static_cast<double>(std::bit_cast<float>(bits)));
  // A dynamic slot takes the kind from the number's spelling, so 3 must be written "3.0" to stay a
  // float. "1e+20" already reads as one and is left alone.
  if (dynamic && s.find_first_of(".e") == std::string::npos) s += ".0";
  return s;
}

void DumpPrinter::text(std::ostream& out, zrf::io::ZrfReader& reader, const ZrfNode& root) {
  auto& h = reader.getHeader();
  char hash[16];
  // The unsigned cast shows a negative hash as its eight hex digits.
  std::snprintf(hash, sizeof hash, "0x%08X", static_cast<uint32_t>(h.getTypeTableHash()));
  out << "version " << h.getVersion() << "\nhash " << hash << "\ntypeTablePointer " << h.getTypeTablePointer()
      << "\nstringTablePointer " << h.getStringTablePointer() << "\nstrings "
      << reader.readInt(h.getStringTablePointer()) << "\nroot: ";
  textNode(out, root, 0);
}

void DumpPrinter::json(std::ostream& out, const std::string& fileName, const ZrfNode& root,
                       bool rootIsPlain) {
  out << "{\n  \"zrf\": " << quoted(fileName) << ",\n  \"root\": ";
  // A root that is not plain is treated like a dynamic slot, so a record there carries its
  // "$type". Indent 1 matches the two spaces before "root".
  jsonNode(out, root, !rootIsPlain, 1);
  out << "\n}\n";
}

}  // namespace zrfdump
