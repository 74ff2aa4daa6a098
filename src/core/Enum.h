#pragma once
// Enumerations reachable by name: a type registered under its dotted name with
// its constructors in declaration order, each a single shared value carrying
// its name and index. The text form of a value is the type's short name, a dot
// and the value's name ("ColorDeficiencyTypes.Protanopia").
//
//   static core::EnumType kind{"box2D.collision.Type", {"UNKNOWN", "EDGE_A", "EDGE_B"}};
//   kind.value(1)->name();              // "EDGE_A"
//   kind.create("EDGE_B", {});          // the shared value; unknown names throw

#include <string>
#include <string_view>
#include <vector>

#include "core/Function.h"

namespace core {

class EnumType;

class EnumValue : public Object {
  DD_OBJECT(EnumValue)
 public:
  EnumValue(const EnumType& type, int32_t index) : type_(&type), index_(index) {}
  const EnumType& type() const noexcept { return *type_; }
  int32_t index() const noexcept { return index_; }
  const std::string& name() const;
  std::string toString() const override;

 private:
  const EnumType* type_;
  int32_t index_;
};

class EnumType {
 public:
  // Registers the type under its dotted name.
  EnumType(std::string dottedName, std::vector<std::string> names);
  EnumType(const EnumType&) = delete;
  EnumType& operator=(const EnumType&) = delete;

  const std::string& name() const noexcept { return name_; }
  std::string_view shortName() const noexcept;
  const std::vector<std::string>& names() const noexcept { return names_; }
  size_t size() const noexcept { return values_.size(); }

  // The value at index, or null outside the range.
  const Ref<EnumValue>& value(int32_t index) const noexcept;
  // The value called name, or null.
  Ref<EnumValue> byName(std::string_view name) const noexcept;
  // The index of the value called name, or -1.
  int32_t indexOf(std::string_view name) const noexcept;
  // Creation by name: every value takes no arguments. An unknown name or any
  // argument fails with the invalid-enumeration error (core::ThrownString).
  Ref<EnumValue> create(std::string_view name, Args args) const;

  static const EnumType* forName(std::string_view dottedName);

 private:
  std::string name_;
  std::vector<std::string> names_;
  std::vector<Ref<EnumValue>> values_;
};

}  // namespace core
