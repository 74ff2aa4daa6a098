#pragma once
// Prints a walked data file: as indented text with type names and addresses,
// or as the JSON source form that zrfc compiles back to the same bytes
// (floats as the shortest text that gives the same single-precision value,
// or by name where JSON has no number for them). A value the walk could not
// read, a list or record nested too deep for it and a string that is not
// UTF-8 print as "<error: message>" (the last two as their own markers) in
// the text and {"$error": "message"} in the source form, which zrfc refuses.
// Holds no state.

#include <cstdint>
#include <iosfwd>
#include <string>

#include "ZrfNode.h"

namespace zrf::io {
class ZrfReader;
}

namespace zrfdump {

class DumpPrinter {
 public:
  // The header lines, then the root.
  static void text(std::ostream& out, zrf::io::ZrfReader& reader, const ZrfNode& root);
  // {"zrf": fileName, "root": ...}; rootIsPlain when the file's root kind is
  // a record or a list of records (no "$type" needed). Raises a zrf::ZrfError
  // for what no source can hold (a record or list inside itself).
  static void json(std::ostream& out, const std::string& fileName, const ZrfNode& root, bool rootIsPlain);

  // The shortest decimal text that reads back as the same single-precision
  // value ("Infinity", "-Infinity" and "NaN" for the others).
  static std::string shortestFloat(double value);
  // The source form of the stored float bits that zrfc compiles back to the
  // same bits: a number ("-0.0" for negative zero; ".0" on whole numbers in
  // a dynamic slot, where a number without it is an integer), or
  // {"$float": "Infinity" | "-Infinity" | "NaN" | "0x<bits>"} for what no
  // JSON number says (the bits for a NaN other than the usual one).
  static std::string jsonFloat(uint32_t bits, bool dynamic);
};

}  // namespace zrfdump
