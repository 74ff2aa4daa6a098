/*
 * Walks the record library's lists and builds new maps and arrays from them. readBehaviors takes
 * the enabled snippets and calls readBehaviorProperties for each, which sends every attribute
 * through readAttribute and convert to readList or readMap, chosen by the attribute's type text.
 * The lists act as cursors: each read yields the next element, so the loops take the length first
 * and then read that many times. The functions registered by name check their arguments before
 * they reach the typed ones.
 */
#include "io/AttributeValues.h"

#include <string>

#include "behavior/BehaviorInstance.h"
#include "core/Array.h"
#include "core/ClassBuilder.h"
#include "io/zrf/snippet/ZrfAttribute.h"
#include "io/zrf/snippet/ZrfAttributeDef.h"
#include "io/zrf/snippet/ZrfMapElement.h"
#include "io/zrf/snippet/ZrfSnippet.h"
#include "zrf/io/ZrfDynamicList.h"
#include "zrf/io/ZrfList.h"
#include "zrf/io/ZrfValuePath.h"

namespace com::tessary::io {

namespace {
using zrf::snippet::ZrfMapElement;

core::Class attributeValuesClass{"com.tessary.io.AttributeValues"};

// Maps are told from other lists by the element type alone, so this test has to pass before
// getNext is used with ZrfMapElement.
bool isMapElementList(const ::zrf::io::ZrfList& list) {
  // An empty list carries no element type and reads as an empty map.
  return list.getType() == nullptr || list.getType() == ZrfMapElement::ZRF_MAP_ELEMENT;
}

// Maps nest through their values; the path stops a map that holds itself or
// an ancestor, or nests without end, with the record library's error.
core::Ref<core::StringMap> readMapWithin(::zrf::io::ZrfList& elements, ::zrf::io::ZrfValuePath& path) {
  ::zrf::io::ZrfValuePath::Step step(path, elements);
  auto out = core::make<core::StringMap>();
  const int32_t n = elements.length();
  for (int32_t i = 0; i < n; ++i) {
    auto& element = elements.getNext<ZrfMapElement>();
    // The key is copied out before the value is handled, because a nested map may be walked in
    // full before the key is used.
    std::string key = element.getKey();
    core::Dynamic value = element.getValue();
    // A dynamic list inside a map becomes an array whose elements stay as stored. A map held by
    // such a list is therefore not converted here.
    if (value.as<::zrf::io::ZrfDynamicList>()) {
      value = AttributeValues::readList(value);
    } else if (auto* inner = value.as<::zrf::io::ZrfList>()) {
      // The same path goes down into the nested map, so the check for self-containing maps covers
      // all levels of one walk. A list of other records gives null, and its key is still set.
      value = isMapElementList(*inner) ? core::Dynamic(readMapWithin(*inner, path)) : core::Dynamic();
    }
    out->set(key, std::move(value));
  }
  return out;
}
}  // namespace

core::Ref<core::StringMap> AttributeValues::readBehaviors(::zrf::io::ZrfList& snippets) {
  auto out = core::make<core::StringMap>();
  const int32_t n = snippets.length();
  for (int32_t i = 0; i < n; ++i) {
    auto& snippet = snippets.getNext<zrf::snippet::ZrfSnippet>();
    // The test comes after getNext, so the cursor has already moved past a disabled snippet and
    // the next round reads the following one.
    if (!snippet.getEnabled()) continue;
    const int32_t id = snippet.getId();
    auto values = readBehaviorProperties(snippet.getProperties());
    // The identifier serves as both key and instance field: snippet 12 is stored under "12" as a
    // BehaviorInstance made with 12.
    out->set(std::to_string(id), core::Dynamic(core::make<behavior::BehaviorInstance>(id, values)));
  }
  return out;
}

core::Ref<core::StringMap> AttributeValues::readBehaviorProperties(::zrf::io::ZrfList& attributes) {
  auto out = core::make<core::StringMap>();
  const int32_t n = attributes.length();
  for (int32_t i = 0; i < n; ++i) {
    auto& attribute = attributes.getNext<zrf::snippet::ZrfAttribute>();
    // An attribute with identifier 3 and type "map" ends up under "3" as a StringMap, or as null
    // when its stored value is no list of map elements.
    out->set(std::to_string(attribute.getId()), readAttribute(attribute.getType(), attribute));
  }
  return out;
}

core::Dynamic AttributeValues::readAttribute(const std::string& type, const zrf::snippet::ZrfAttribute& record) {
  return convert(type, record.getValue());
}

core::Dynamic AttributeValues::readAttributeDef(const std::string& type, const zrf::snippet::ZrfAttributeDef& record) {
  return convert(type, record.getDefaultValue());
}

// The type text must match exactly; any other text returns the stored value untouched. The text
// outranks the value: a "list" attribute holding a number becomes null, not that number.
core::Dynamic AttributeValues::convert(const std::string& type, core::Dynamic stored) {
  if (type == "list") return readList(stored);
  if (type == "map") return readMap(stored);
  return stored;
}

core::Dynamic AttributeValues::readList(const core::Dynamic& list) {
  auto* cursor = list.as<::zrf::io::ZrfDynamicList>();
  if (!cursor) return {};
  auto out = core::make<core::Array>();
  const int32_t n = cursor->length();
  out->items().reserve(static_cast<size_t>(n));
  for (int32_t i = 0; i < n; ++i) out->push(cursor->readObject());
  return core::Dynamic(out);
}

core::Dynamic AttributeValues::readMap(const core::Dynamic& list) {
  auto* cursor = list.as<::zrf::io::ZrfList>();
  if (!cursor || !isMapElementList(*cursor)) return {};
  return core::Dynamic(readMap(*cursor));
}

// Gives a null reference for a list of other records but an empty map for an empty list, so
// callers must test the result before using it. The path is created once here and shared by the
// whole nested walk.
core::Ref<core::StringMap> AttributeValues::readMap(::zrf::io::ZrfList& elements) {
  if (!isMapElementList(elements)) return nullptr;
  ::zrf::io::ZrfValuePath path(elements.getZrf());
  return readMapWithin(elements, path);
}

core::Class& AttributeValues::staticClass() noexcept { return attributeValuesClass; }

// The typed functions take references and read elements as a fixed record type. The wrappers
// therefore check the argument and its element type first and return null when either does not
// fit.
void AttributeValues::registerClass() {
  // A list that is no list of the records walked, or a record of another
  // kind, reads nothing.
  auto snippets = [](core::Args a) {
    auto list = core::arg(a, 0).asRef<::zrf::io::ZrfList>();
    return list && list->elementsAre<zrf::snippet::ZrfSnippet>() ? list : nullptr;
  };
  auto attributes = [](core::Args a) {
    auto list = core::arg(a, 0).asRef<::zrf::io::ZrfList>();
    return list && list->elementsAre<zrf::snippet::ZrfAttribute>() ? list : nullptr;
  };
  core::ClassBuilder<AttributeValues>(attributeValuesClass)
      .staticFunction("readBehaviors",
                      [snippets](core::Args a) {
                        auto list = snippets(a);
                        return list ? core::Dynamic(readBehaviors(*list)) : core::Dynamic();
                      })
      .staticFunction("readBehaviorProperties",
                      [attributes](core::Args a) {
                        auto list = attributes(a);
                        return list ? core::Dynamic(readBehaviorProperties(*list)) : core::Dynamic();
                      })
      .staticFunction("readAttribute",
                      [](core::Args a) {
                        // The type text is the first argument and the record the second, the same
                        // order as in the typed function.
                        auto* r = core::arg(a, 1).as<zrf::snippet::ZrfAttribute>();
                        return r ? readAttribute(core::arg(a, 0).toString(), *r) : core::Dynamic();
                      })
      .staticFunction("readAttributeDef",
                      [](core::Args a) {
                        auto* r = core::arg(a, 1).as<zrf::snippet::ZrfAttributeDef>();
                        return r ? readAttributeDef(core::arg(a, 0).toString(), *r) : core::Dynamic();
                      })
      .staticFunction("readList", [](core::Args a) { return readList(core::arg(a, 0)); })
      .staticFunction("readMap", [](core::Args a) { return readMap(core::arg(a, 0)); });
}

}  // namespace com::tessary::io
