#pragma once
// Writes the C++ of a checked schema table: one record class per type (header
// and source, in a folder per area), the typedef set that numbers them, the
// registration of the classes by name and the schema description used by the
// data tools. Refers to the table, which must outlive it.

#include <map>
#include <string>

#include "SchemaTable.h"

namespace zrfgen {

struct GeneratorOptions {
  std::string nameSpace = "com::tessary::io::zrf";  // C++ namespace of the record package
  std::string dotted = "com.tessary.io.zrf";        // its dotted name for reflection
  std::string includeDir = "io/zrf";                // folder of the outputs below the output root
  std::string typedefs = "Typedefs";                // class name of the typedef set
  std::string schemaFile = "records.schema";        // named in the generated comments
};

class CodeGenerator {
 public:
  CodeGenerator(const SchemaTable& table, GeneratorOptions options);

  // Every output file, path relative to the output root -> contents.
  std::map<std::string, std::string> generate() const;

 private:
  std::string qualified(const RecordType& t) const;
  std::string headerPath(const RecordType& t) const;
  std::string recordHeader(const RecordType& t) const;
  std::string recordSource(const RecordType& t) const;
  std::string typedefsHeader() const;
  std::string typedefsSource() const;
  std::string classesHeader() const;
  std::string classesSource() const;
  std::string schemaHeader() const;
  std::string schemaSource() const;
  bool hasChildren(const RecordType& t) const;
  bool inHierarchy(const RecordType& t) const;

  const SchemaTable& table_;
  GeneratorOptions options_;
};

}  // namespace zrfgen
