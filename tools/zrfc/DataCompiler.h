#pragma once
// Compiles the data members of a source, {"zrf": "<file>", "root": <value>},
// into one data file through the record descriptors and the schema
// description: no code per record type. The file name selects the root's
// kind and the output "assets/data/<file>". A record is a JSON object of its
// fields (its parents' included); "$type" names the record in a dynamic slot;
// typed lists in value slots are {"$list": "<element kind>", "items": [...]};
// a float that no JSON number says is {"$float": "Infinity"} ("-Infinity",
// "NaN", or its bits as "0x<8 hex digits>"), in a float field or value slot.
// Fields the engine reads must be given; unread fields and lists may be left
// out. Refers to the schema and the typedef set, which outlive it.

#include <optional>
#include <string>
#include <unordered_map>

#include "SourceCompiler.h"
#include "io/zrf/RecordSchema.h"

namespace zrf::core {
class ComposedType;
class ZrfField;
class ZrfType;
class ZrfTypedefSet;
}  // namespace zrf::core
namespace zrf::io {
class ZrfWriter;
}

namespace zrfc {

class DataCompiler final : public SourceCompiler {
 public:
  using RecordSchema = com::tessary::io::zrf::RecordSchema;

  // The engine's schema.
  DataCompiler();
  DataCompiler(const RecordSchema& schema, const zrf::core::ZrfTypedefSet& typedefs);

  std::vector<std::string> members() const override { return {"zrf", "root"}; }
  void compile(const Source& source, Outputs& outputs, Diagnostics& diagnostics) override;

  // The bytes of the data file with that name and root, or none (and the
  // faults reported) when the root does not fit.
  std::optional<std::vector<uint8_t>> compileRoot(const std::string& sourcePath, const std::string& fileName,
                                                  const nlohmann::json& root, Diagnostics& diagnostics);

 private:
  struct Run;

  void writeRecord(Run& run, const nlohmann::json& j, const RecordSchema::Type& type, int64_t at,
                   const std::string& path, const std::string& where, bool needsType);
  void writeSlot(Run& run, const nlohmann::json& j, const RecordSchema::Value& slot, int64_t at,
                 const std::string& path, const std::string& where, const std::string* attributeType);
  // Allocates the list (also when empty) and returns its address.
  int32_t writeList(Run& run, const nlohmann::json& items, const RecordSchema::Value& element,
                    const std::string& path, const std::string& where);
  void writeDynamic(Run& run, const nlohmann::json& j, const RecordSchema::Value& slot, int64_t at,
                    const std::string& path, const std::string& where, const std::string* attributeType);
  void writeValue(Run& run, const nlohmann::json& j, int64_t at, const std::string& path,
                  const std::string& where, bool numbersAsFloat);
  void writeRecordValue(Run& run, const nlohmann::json& j, const std::vector<std::string>& allowed,
                        int64_t at, const std::string& path, const std::string& where);

  const zrf::core::ComposedType* composed(const std::string& name) const;
  const zrf::core::ZrfField* field(const zrf::core::ComposedType& type, const std::string& name) const;
  const RecordSchema::Type* declaringType(const RecordSchema::Type& type, const RecordSchema::Field& f) const;

  const RecordSchema& schema_;
  const zrf::core::ZrfTypedefSet& typedefs_;
  std::unordered_map<std::string, const zrf::core::ComposedType*> types_;
  RecordSchema::Value anyValue_;
};

}  // namespace zrfc
