#pragma once
// The numbered types of one schema: the position of a type is its typecode in
// the files, and the hash names the schema in every file header. Every set
// starts with the nine basic types (the six basic types and the three header
// records). A schema derives, appends its record types in addTypes and
// returns its own hash; it is made once (constructed, then initialize()).
// Refers to the types, which live for the process.

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace zrf::core {

class ZrfType;

class ZrfTypedefSet {
 public:
  // The nine basic types, indexed.
  ZrfTypedefSet();
  ZrfTypedefSet(const ZrfTypedefSet&) = delete;
  ZrfTypedefSet& operator=(const ZrfTypedefSet&) = delete;
  virtual ~ZrfTypedefSet() = default;

  // Typecodes 0 to 8: boolean, integer, float, string, list, dynamic,
  // ZrfHeader, ZrfTypeInfo, ZrfFieldInfo.
  static const std::vector<const ZrfType*>& basicTypes();

  const std::vector<const ZrfType*>& getTypes() const noexcept { return types; }
  // The typecode of the type; 0 for a type outside the set (also boolean's).
  int32_t getTypecode(const ZrfType& type) const;
  bool contains(const ZrfType& type) const { return typecodes.count(&type) != 0; }
  // The type of the typecode; null outside the set.
  const ZrfType* getType(int32_t typecode) const;
  virtual int32_t getHash() const { return 0; }

 protected:
  // Runs the schema's addTypes, then numbers every type (a type appended twice
  // keeps its last position). A constructor cannot dispatch the hook itself.
  void initialize();
  // Appends the schema's record types to types.
  virtual void addTypes() {}

  std::vector<const ZrfType*> types;

 private:
  void index();

  std::unordered_map<const ZrfType*, int32_t> typecodes;
};

}  // namespace zrf::core
