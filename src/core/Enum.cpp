/*
 * Builds enumeration types and finds them and their values by name. Constructing an EnumType makes
 * one shared value per name and enters the type in a global registry, which forName searches.
 * Values point back to their type for their name and text, so the type must outlive them.
 */
#include "core/Enum.h"

#include <map>

#include "core/ClassBuilder.h"
#include "core/ThrownString.h"

namespace core {

DD_DEFINE_CLASS(EnumValue, "core.EnumValue")

void EnumValue::registerClass() {
  ClassBuilder<EnumValue>(staticClass())
      .method("getIndex", &EnumValue::index)
      .dynamicMethod("getName", [](EnumValue& v, Args) { return Dynamic(v.name()); });
}

namespace {
std::map<std::string, const EnumType*, std::less<>>& enums() {
  // Created on first use, so static EnumType objects can register whatever the order of
  // initialisation.
  static std::map<std::string, const EnumType*, std::less<>> r;
  return r;
}
}  // namespace

const std::string& EnumValue::name() const { return type_->names()[index_]; }

std::string EnumValue::toString() const { return std::string(type_->shortName()) + "." + name(); }

EnumType::EnumType(std::string dottedName, std::vector<std::string> names)
    : name_(std::move(dottedName)), names_(std::move(names)) {
  for (size_t i = 0; i < names_.size(); ++i) values_.push_back(make<EnumValue>(*this, static_cast<int32_t>(i)));
  // The registry keeps a bare pointer, so the type must live as long as it can be looked up. A
  // second type of the same name replaces the first.
  enums()[name_] = this;
}

std::string_view EnumType::shortName() const noexcept {
  std::string_view n = name_;
  size_t dot = n.rfind('.');
  return dot == std::string_view::npos ? n : n.substr(dot + 1);
}

const Ref<EnumValue>& EnumType::value(int32_t index) const noexcept {
  // Gives the returned reference something to refer to when the index is out of range; byName
  // relies on this for the -1 of an unknown name.
  static const Ref<EnumValue> kNone;
  return index >= 0 && static_cast<size_t>(index) < values_.size() ? values_[index] : kNone;
}

int32_t EnumType::indexOf(std::string_view name) const noexcept {
  for (size_t i = 0; i < names_.size(); ++i)
    if (names_[i] == name) return static_cast<int32_t>(i);
  return -1;
}

Ref<EnumValue> EnumType::byName(std::string_view name) const noexcept { return value(indexOf(name)); }

Ref<EnumValue> EnumType::create(std::string_view name, Args args) const {
  int32_t i = indexOf(name);
  if (i < 0) throw ThrownString("Invalid enum constructor " + name_ + "." + std::string(name));
  if (!args.empty())
    throw ThrownString("Invalid enum arguments for " + name_ + "." + std::string(name) + ": it takes none");
  return values_[i];
}

const EnumType* EnumType::forName(std::string_view dottedName) {
  auto it = enums().find(dottedName);
  return it == enums().end() ? nullptr : it->second;
}

}  // namespace core
